// print_ipp.cpp — libcups at work: the destination found (a queue of the print service, or
// a printer at its address, reached directly), the connection, what the printer takes, and
// the job created, sent, looked at and cancelled, each request within its wait.
#include "print_ipp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "print_connect.h"

// Finds a destination, talks to it over one connection at a time, and carries a job through its
// route, sending, looks and cancel. The steps share struct print_dest: ipp_find must succeed
// first, as it sets dest and uri; ipp_connect then opens http and fills resource, which the later
// requests use. Attribute queries go through ask, which gives null for a failure of any kind, and
// request_failed then words it from what libcups and the connection last recorded. That record is
// overwritten by the next request and partly lost when the connection closes, so the reason is
// taken at once.
static void say(char *reason, size_t size, const char *text) { snprintf(reason, size, "%s", text); }

// Why the last request on d failed, in the user's words.
static bool request_failed(struct print_dest *d, char *reason, size_t size)
{
    struct print_watch *w = d->watch;
    int error = d->http != nullptr ? httpError(d->http) : 0;
    const char *words = cupsLastErrorString();
    // The wait is judged before libcups's error, since a request cut short by a give-up or by the
    // time running out may leave an error of its own that would hide the cause.
    if (w->given_up)
        say(reason, size, "given up");
    else if (watch_over(w) || error == ETIMEDOUT)
        print_failure_words(PRINT_NO_ANSWER, "", w->timeout_s, !d->address, "", reason, size);
    else if (error == ECONNREFUSED ||
             (words != nullptr && strcmp(words, strerror(ECONNREFUSED)) == 0))
        print_failure_words(PRINT_REFUSED, "", w->timeout_s, !d->address, "", reason, size);
    else
        say(reason, size, words != nullptr && *words ? words : "no answer");
    // The result is false in every case, so that a caller can fail and give the reason in one
    // return statement.
    return false;
}

static bool is_address(const char *name)
{
    return strncmp(name, "ipp://", 6) == 0 || strncmp(name, "ipps://", 7) == 0;
}

static ipp_t *ask(struct print_dest *d, ipp_op_t op, int job, const char *const *names, int n);
static void text_of(ipp_t *answer, const char *name, char *to, size_t size);

// What the service says of the queue /kind/name, or null.
static ipp_t *ask_queue(struct print_dest *d, const char *kind, const char *name)
{
    const char *server = cupsServer();
    snprintf(d->resource, sizeof d->resource, "/%s/%s", kind, name);
    httpAssembleURI(HTTP_URI_CODING_ALL, d->uri, sizeof d->uri, "ipp", nullptr,
                    server[0] == '/' ? "localhost" : server, ippPort(), d->resource);
    static const char *const names[] = {"printer-uri-supported"};
    return ask(d, IPP_OP_GET_PRINTER_ATTRIBUTES, 0, names, 1);
}

// A queue, asked of the print service on a connection of our own, which keeps the wait
// (libcups's own look-up of a queue asks the service on a connection without a timeout).
static bool find_queue(struct print_dest *d, const char *name, struct print_watch *w, char *reason,
                       size_t size)
{
    d->http = print_connect(nullptr, true, name, w, d->resource, sizeof d->resource, reason, size);
    if (d->http == nullptr)
        return false;
    ipp_watch(d, w);
    ipp_t *answer = nullptr;
    for (const char *kind : {"printers", "classes"}) { // a printer's queue, or a class's
        ippDelete(answer);
        answer = ask_queue(d, kind, name);
        // Only a clear "not found" moves on from printers to classes; after another error or the
        // end of the wait, a second request would only blur the reason.
        if (answer != nullptr || watch_over(w) || cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            break;
    }
    if (answer != nullptr) {
        char uri[HTTP_MAX_URI];
        text_of(answer, "printer-uri-supported", uri, sizeof uri);
        // When the service names no address, d->uri stands in: ask_queue left there the URI of the
        // kind that was just found.
        d->dest = cupsGetDestWithURI(name, uri[0] != '\0' ? uri : d->uri);
    } else if (!watch_over(w) && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        snprintf(reason, size, "no such queue %s", name);
    } else {
        // This must come before ipp_disconnect, because request_failed reads the error from the
        // open connection.
        request_failed(d, reason, size);
    }
    ippDelete(answer);
    ipp_disconnect(d);
    if (answer != nullptr && d->dest == nullptr)
        say(reason, size, "not a queue of the print service");
    return d->dest != nullptr;
}

bool ipp_find(struct print_dest *d, const char *name, struct print_watch *w, char *reason,
              size_t size)
{
    d->address = is_address(name);
    d->watch = w;
    if (d->address) {
        d->dest = cupsGetDestWithURI(nullptr, name);
        if (d->dest == nullptr) {
            say(reason, size, "not a printer address");
            return false;
        }
        // Without it libcups would make a temporary queue of the print service for the
        // address, and such a queue may send a second address's jobs to the first printer.
        d->dest->num_options =
            cupsAddOption("printer-uri-supported", name, d->dest->num_options, &d->dest->options);
    } else if (!find_queue(d, name, w, reason, size)) {
        return false;
    }
    // A queue's destination that lacks the option gets the URI that find_queue asked with, so both
    // kinds of destination leave here with the address the requests are to use.
    if (!d->address &&
        cupsGetOption("printer-uri-supported", d->dest->num_options, d->dest->options) == nullptr)
        d->dest->num_options =
            cupsAddOption("printer-uri-supported", d->uri, d->dest->num_options, &d->dest->options);
    const char *uri =
        cupsGetOption("printer-uri-supported", d->dest->num_options, d->dest->options);
    // cupsAddOption keeps its own copy of a value, so uri does not point into the buffer written
    // here.
    snprintf(d->uri, sizeof d->uri, "%s", uri != nullptr ? uri : "");
    return true;
}

void ipp_watch(struct print_dest *d, struct print_watch *w)
{
    // Only the pointer is kept: w must outlive the requests made under it, and a connection used
    // for a new wait must be handed over here first.
    d->watch = w;
    if (d->http != nullptr)
        watch_http(d->http, w);
}

bool ipp_connect(struct print_dest *d, struct print_watch *w, char *reason, size_t size)
{
    // The old d->http is overwritten, so a connection still open must be closed with
    // ipp_disconnect before this call.
    d->http = print_connect(d->dest, !d->address, d->dest->name, w, d->resource, sizeof d->resource,
                            reason, size);
    if (d->http == nullptr)
        return false;
    ipp_watch(d, w);
    if (d->uri[0] == '\0') // a queue the service did not give an address for: its resource
        httpAssembleURI(HTTP_URI_CODING_ALL, d->uri, sizeof d->uri, "ipp", nullptr, cupsServer(),
                        ippPort(), d->resource);
    return true;
}

void ipp_disconnect(struct print_dest *d)
{
    if (d->http != nullptr)
        httpClose(d->http);
    // The null makes a second disconnect harmless, and tells ask and ipp_cancel that there is
    // nothing to send on.
    d->http = nullptr;
}

static ipp_t *request(struct print_dest *d, ipp_op_t op, int job)
{
    ipp_t *r = ippNewRequest(op);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, d->uri);
    // Job 0 means a request about the printer, which carries no job-id.
    if (job > 0)
        ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return r;
}

// The answer, or nullptr when the request failed or its wait is over.
static ipp_t *ask(struct print_dest *d, ipp_op_t op, int job, const char *const *names, int n)
{
    // Nothing is sent here, so cupsLastError still speaks of an earlier request; that is why
    // find_queue checks watch_over before it trusts that error.
    if (d->http == nullptr || watch_over(d->watch))
        return nullptr;
    ipp_t *r = request(d, op, job);
    if (n > 0)
        ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", n, nullptr,
                      names);
    // cupsDoRequest frees the request whether it succeeds or not, so r must not be used or deleted
    // after it.
    ipp_t *answer = cupsDoRequest(d->http, r, d->resource);
    // Statuses up to IPP_STATUS_OK_CONFLICTING are successes, some with attributes ignored or
    // replaced. An error answer is dropped, but its status stays in cupsLastError for the caller.
    if (answer != nullptr && cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(answer);
        return nullptr;
    }
    return answer;
}

static void text_of(ipp_t *answer, const char *name, char *to, size_t size)
{
    // IPP_TAG_ZERO accepts a value of any type, as this reads URIs as well as texts. A missing
    // attribute gives an empty string, and a long one is cut to size.
    ipp_attribute_t *a = ippFindAttribute(answer, name, IPP_TAG_ZERO);
    const char *text = a != nullptr ? ippGetString(a, 0, nullptr) : nullptr;
    snprintf(to, size, "%s", text != nullptr ? text : "");
}

bool ipp_route(struct print_dest *d, enum print_format asked, enum print_route *route, char *reason,
               size_t size)
{
    static const char *const names[] = {"document-format-supported", "printer-make-and-model"};
    ipp_t *answer = ask(d, IPP_OP_GET_PRINTER_ATTRIBUTES, 0, names, 2);
    if (answer == nullptr)
        return request_failed(d, reason, size);
    enum { MOST = 64 };
    const char *formats[MOST];
    ipp_attribute_t *a = ippFindAttribute(answer, "document-format-supported", IPP_TAG_MIMETYPE);
    int count = a != nullptr ? ippGetCount(a) : 0;
    // Formats past the first 64 are not considered: a printer that lists 70 is judged by 64.
    count = count < MOST ? count : MOST;
    for (int i = 0; i < count; i++)
        formats[i] = ippGetString(a, i, nullptr);
    char model[PRINT_TEXT_SIZE];
    text_of(answer, "printer-make-and-model", model, sizeof model);
    struct print_offer offer = {d->address, model, formats, count};
    *route = print_choose_route(asked, &offer);
    // The formats array points into the answer, so it can be deleted only after the route is
    // chosen.
    ippDelete(answer);
    if (*route == PRINT_ROUTE_NONE)
        say(reason, size, "takes neither PCL nor PDF");
    return *route != PRINT_ROUTE_NONE;
}

// One copy on one side of the paper that the layout is for, at its own size: the page
// is drawn at the check's positions, and any scaling would move them.
static int page_options(int paper, cups_option_t **options)
{
    static const char *const media[] = {"na_letter_8.5x11in", "iso_a4_210x297mm",
                                        "na_legal_8.5x14in"};
    int n = 0;
    // Paper 1 gives iso_a4_210x297mm, and a value outside 0 to 2, such as 7, gives letter. Each
    // call may move the option array and returns the new count, so both are passed on to the next.
    n = cupsAddOption("media", media[paper >= 0 && paper <= 2 ? paper : 0], n, options);
    n = cupsAddOption("print-scaling", "none", n, options);
    n = cupsAddOption("sides", "one-sided", n, options);
    return n;
}

bool ipp_submit(struct print_dest *d, const char *title, const char *format, bool pdf_page,
                int paper, const char *bytes, size_t length, int *job, char *reason, size_t size)
{
    *job = 0;
    cups_dinfo_t *info = cupsCopyDestInfo(d->http, d->dest);
    if (info == nullptr)
        return request_failed(d, reason, size);
    cups_option_t *options = nullptr;
    // Bytes sent as they are get no page options, only the single copy.
    int n = pdf_page ? page_options(paper, &options) : 0;
    n = cupsAddOption("copies", "1", n, &options);
    // The id lands in *job here, so a later step that fails still leaves the caller a job to
    // cancel. Each step runs only if those before it succeeded, and all paths meet at the frees
    // below.
    bool sent = cupsCreateDestJob(d->http, d->dest, info, job, title, n, options) <=
                IPP_STATUS_OK_CONFLICTING;
    sent = sent && cupsStartDestDocument(d->http, d->dest, info, *job, title, format, 0, nullptr,
                                         1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(d->http, bytes, length) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsFinishDestDocument(d->http, d->dest, info) <= IPP_STATUS_OK_CONFLICTING;
    if (!sent && (d->watch->given_up || watch_over(d->watch) || httpError(d->http) != 0))
        request_failed(d, reason, size);
    else if (!sent) // the service refused it: its own words
        say(reason, size, *cupsLastErrorString() ? cupsLastErrorString() : "the job was refused");
    cupsFreeOptions(n, options);
    cupsFreeDestInfo(info);
    return sent;
}

// Writes nothing when there is no keyword but "none", so the caller must pass an empty string; the
// memset in ipp_look sees to that.
static void first_keyword(ipp_t *answer, const char *name, char *to, size_t size)
{
    ipp_attribute_t *reasons = ippFindAttribute(answer, name, IPP_TAG_KEYWORD);
    for (int i = 0; reasons != nullptr && i < ippGetCount(reasons); i++) {
        const char *keyword = ippGetString(reasons, i, nullptr);
        if (keyword != nullptr && strcmp(keyword, "none") != 0) {
            snprintf(to, size, "%s", keyword);
            return;
        }
    }
}

static void look_at_job(struct print_look *look, ipp_t *answer)
{
    ipp_attribute_t *state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    look->job_state = state != nullptr ? ippGetInteger(state, 0) : 0;
    ipp_attribute_t *done = ippFindAttribute(answer, "job-impressions-completed", IPP_TAG_INTEGER);
    look->impressions = done != nullptr ? ippGetInteger(done, 0) : -1;
    text_of(answer, "job-state-message", look->job_message, sizeof look->job_message);
}

static void look_at_printer(struct print_look *look, ipp_t *answer)
{
    ipp_attribute_t *state = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM);
    look->printer_state = state != nullptr ? ippGetInteger(state, 0) : 0;
    ipp_attribute_t *accepting =
        ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A printer that does not report this counts as accepting.
    look->accepting = accepting == nullptr || ippGetBoolean(accepting, 0);
    text_of(answer, "printer-state-message", look->printer_message, sizeof look->printer_message);
    first_keyword(answer, "printer-state-reasons", look->printer_reason,
                  sizeof look->printer_reason);
}

// A job that completed, was canceled or is held, or that prints, needs no word of its
// printer: print_judge reads the printer only of a job that waits or was aborted.
static bool job_explains(const struct print_look *look)
{
    switch (look->job_state) {
    case IPP_JSTATE_COMPLETED:
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING: return true;
    default: return false;
    }
}

void ipp_look(struct print_dest *d, int job, struct print_look *look, bool printer_too)
{
    static const char *const job_names[] = {"job-state", "job-state-message",
                                            "job-impressions-completed"};
    static const char *const printer_names[] = {"printer-state", "printer-state-message",
                                                "printer-state-reasons",
                                                "printer-is-accepting-jobs"};
    memset(look, 0, sizeof *look);
    look->accepting = true;
    look->impressions = -1;
    ipp_t *answer = job > 0 ? ask(d, IPP_OP_GET_JOB_ATTRIBUTES, job, job_names, 3) : nullptr;
    bool job_answered = job <= 0 || answer != nullptr;
    if (answer != nullptr)
        look_at_job(look, answer);
    ippDelete(answer);
    // One request is enough here: a printing job returns now, while a pending one goes on to ask
    // the printer.
    if (job > 0 && job_answered && !printer_too && job_explains(look)) {
        look->answered = true;
        return;
    }
    // After a failed job request the printer is not asked, which keeps cupsLastError as that
    // request left it: print_job_state_of reads it to tell a job that is gone.
    answer = job_answered ? ask(d, IPP_OP_GET_PRINTER_ATTRIBUTES, 0, printer_names, 4) : nullptr;
    look->answered = answer != nullptr;
    if (answer != nullptr)
        look_at_printer(look, answer);
    else
        request_failed(d, look->error, sizeof look->error);
    ippDelete(answer);
}

bool ipp_cancel(struct print_dest *d, int job)
{
    if (job <= 0)
        return true;
    ipp_t *answer = nullptr;
    // This does not go through ask, which turns an error status into null: a refusal to cancel a
    // job that has already ended must count as an answer, or watch_job would send the cancel again
    // at each look.
    if (d->http != nullptr && !watch_over(d->watch))
        answer = cupsDoRequest(d->http, request(d, IPP_OP_CANCEL_JOB, job), d->resource);
    ippDelete(answer);
    return answer != nullptr;
}
