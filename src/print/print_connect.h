// print_connect.h — a connection made within a wait: the name looked up and the address
// reached first, so that what went wrong can be told, then libcups's connect.
#pragma once

#include <cups/cups.h>

#include <cstddef>

#include "print_watch.h"

// A connection to dest, or to the print service itself for a null dest, made within w:
// null with the reason when it cannot be made. resource gets the dest's resource.
http_t *print_connect(cups_dest_t *dest, bool service, const char *name, struct print_watch *w,
                      char *resource, size_t resource_size, char *reason, size_t size);
