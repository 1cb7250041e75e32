// print_route.h — how a job goes to a destination: its bytes unchanged to a PCL printer or
// to a raw queue, or its page as PDF; chosen from what the destination says it takes.
#pragma once

#include "print_options.h"

enum print_route {
    PRINT_ROUTE_NONE, // the destination takes nothing that we can send
    PRINT_ROUTE_PCL,  // application/vnd.hp-pcl, to a printer at its address
    PRINT_ROUTE_RAW,  // application/vnd.cups-raw, through a queue to the device unchanged
    PRINT_ROUTE_PDF,  // application/pdf, the page rendered as the bridge renders it
};

// What the destination told about itself.
struct print_offer {
    bool address;               // an ipp:// or ipps:// printer, not a queue
    const char *make_and_model; // printer-make-and-model, or ""
    const char *const *formats; // document-format-supported
    int count;
};

// The route for what was asked: a format given by the user is taken as it is (PCL through a
// queue goes raw, the only way its bytes reach the printer unchanged); else PCL where a
// printer lists it, raw for a raw queue, PDF where it is listed.
enum print_route print_choose_route(enum print_format asked, const struct print_offer *offer);

// The document format of a route: "application/pdf" and so on.
const char *print_route_format(enum print_route route);
