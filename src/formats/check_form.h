// check_form.h — one check as the check writer keeps it, prints it and logs it.
#pragma once

// Every field a NUL-terminated text.
struct form {
    char number[10];
    char date[20];
    char payee[50];
    char dollars[10]; // the amount in figures, as typed
    char amount[100]; // the amount in words
    char item[30];    // the memo
};
