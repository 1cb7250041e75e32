// log_summary.cpp — the checks counted and summed per month and overall, in cents, and
// their numbers looked over as a register does: a number seen before is a repeat, and the
// numbers missing between the lowest and the highest are gaps.
#include "log_summary.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

// The number's value when it is all figures (leading zeros and all), else -1.
static long long number_value(const char *number)
{
    if (number[0] == '\0' || strspn(number, "0123456789") != strlen(number))
        return -1;
    long long value = 0;
    for (const char *c = number; *c != '\0'; c++)
        value = value * 10 + (*c - '0');
    return value;
}

static void note_number(struct log_summary *summary, const struct log_check *check)
{
    long long value = number_value(check->number);
    // A number is keyed by its value, so that 0101 repeats 101; any other text as it is.
    std::string key =
        value >= 0 ? std::string("#").append(std::to_string(value)) : std::string(check->number);
    auto seen = summary->first_line.find(key);
    if (seen == summary->first_line.end()) {
        summary->first_line[key] = check->line;
        if (value >= 0)
            summary->numbered[value] = check->number;
        return;
    }
    char text[128];
    snprintf(text, sizeof text, "repeated  %s on line %ld, first on line %ld", check->number,
             check->line, seen->second);
    summary->repeats.push_back(text);
}

void summary_add(struct log_summary *summary, const struct log_check *check)
{
    log_tally *month = &summary->undated;
    if (check->day.year != 0)
        month = &summary->months[check->day.year * 100 + check->day.month];
    for (log_tally *tally : {month, &summary->all}) {
        tally->checks++;
        tally->cents += check->cents;
    }
    note_number(summary, check);
}

void summary_void(struct log_summary *summary, const struct log_check *check)
{
    summary->voided.checks++;
    summary->voided.cents += check->cents;
}

static int tally_line(FILE *out, const char *label, const log_tally &tally)
{
    char total[32];
    money_text(tally.cents, total, sizeof total);
    return fprintf(out, "%-9s %7ld %14s\n", label, tally.checks, total);
}

// The number of gap lines written, or -1 when writing failed.
static int gap_lines(FILE *out, const struct log_summary *summary)
{
    int gaps = 0;
    const std::pair<const long long, std::string> *before = nullptr;
    for (const auto &entry : summary->numbered) {
        if (before != nullptr && entry.first > before->first + 1) {
            long long from = before->first + 1, to = entry.first - 1;
            int written =
                from == to ? fprintf(out, "gap       %lld before %s\n", from, entry.second.c_str())
                           : fprintf(out, "gap       %lld-%lld before %s\n", from, to,
                                     entry.second.c_str());
            if (written < 0)
                return -1;
            gaps++;
        }
        before = &entry;
    }
    return gaps;
}

int summary_write(FILE *out, const struct log_summary *summary)
{
    if (fprintf(out, "%-9s %7s %14s\n", "month", "checks", "total") < 0)
        return -1;
    for (const auto &[key, tally] : summary->months) {
        char month[16];
        snprintf(month, sizeof month, "%04d-%02d", key / 100, key % 100);
        if (tally_line(out, month, tally) < 0)
            return -1;
    }
    if (summary->undated.checks > 0 && tally_line(out, "undated", summary->undated) < 0)
        return -1;
    if (tally_line(out, "all", summary->all) < 0)
        return -1;
    log_tally net{summary->all.checks - summary->voided.checks,
                  summary->all.cents - summary->voided.cents};
    if (summary->voids_known &&
        (tally_line(out, "voided", summary->voided) < 0 || tally_line(out, "net", net) < 0))
        return -1;
    if (fprintf(out, "\n") < 0)
        return -1;
    for (const std::string &line : summary->repeats)
        if (fprintf(out, "%s\n", line.c_str()) < 0)
            return -1;
    int gaps = gap_lines(out, summary);
    if (gaps < 0)
        return -1;
    if (summary->repeats.empty() && gaps == 0)
        return fprintf(out, "no number repeats, no gaps\n");
    return 0;
}
