// sheet_place.h — VELDRAN.POS: the next free place of a partly used sheet, one number kept
// across runs and replaced whole.
#pragma once

// The place file in the current folder.
extern const char place_name[]; // "VELDRAN.POS"

// The place the file at path keeps, if it is 1..places; else (no file, no number, a place
// the sheet does not have) 1, a fresh sheet.
int place_read(const char *path, int places);

// Puts place into the file at path whole: written beside it, on the disk, then renamed
// over it, so that the file holds the old number or the new one and never a part. 0, or
// the errno.
int place_write(const char *path, int place);
