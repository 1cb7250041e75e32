// print_route.cpp — the choice of a job's format from what a destination takes. Every queue
// lists application/octet-stream, and none lists PCL, so neither decides anything: a queue
// passes the bytes unchanged only when it is a raw queue.
#include "print_route.h"

#include <cstring>

static const char pcl_type[] = "application/vnd.hp-pcl";
static const char raw_type[] = "application/vnd.cups-raw";
static const char pdf_type[] = "application/pdf";
static const char raw_queue_model[] = "Local Raw Printer";

static bool lists(const struct print_offer *offer, const char *type)
{
    for (int i = 0; i < offer->count; i++)
        if (offer->formats[i] != nullptr && strcmp(offer->formats[i], type) == 0)
            return true;
    return false;
}

enum print_route print_choose_route(enum print_format asked, const struct print_offer *offer)
{
    if (asked == PRINT_FORMAT_PDF)
        return PRINT_ROUTE_PDF;
    if (asked == PRINT_FORMAT_PCL)
        return offer->address ? PRINT_ROUTE_PCL : PRINT_ROUTE_RAW;
    if (offer->address && lists(offer, pcl_type))
        return PRINT_ROUTE_PCL;
    if (!offer->address && offer->make_and_model != nullptr &&
        strcmp(offer->make_and_model, raw_queue_model) == 0)
        return PRINT_ROUTE_RAW;
    if (lists(offer, pdf_type))
        return PRINT_ROUTE_PDF;
    return PRINT_ROUTE_NONE;
}

const char *print_route_format(enum print_route route)
{
    switch (route) {
    case PRINT_ROUTE_PCL: return pcl_type;
    case PRINT_ROUTE_RAW: return raw_type;
    case PRINT_ROUTE_PDF: return pdf_type;
    case PRINT_ROUTE_NONE: break;
    }
    return "";
}
