// export_settings.h — what an export is asked for: its format and the accounts that its
// checks are paid from and into when no payee rule names one.
#pragma once

enum log_format { FORMAT_CSV, FORMAT_QIF, FORMAT_LEDGER, FORMAT_SUMMARY };

struct export_settings {
    enum log_format format;
    const char *account; // the bank's account that the checks are paid from
    const char *expense; // the account of a payee that no rule names
};
