// export_summary.cpp — the checks counted and summed per month and overall, in cents, and
// their numbers looked over as a register does: a number seen before is a repeat, and the
// numbers missing between the lowest and the highest are gaps.
#include "export_summary.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "check_strings.h"

// The number's value when it is all figures (leading zeros and all) and fits its column,
// else -1.
static long long number_value(const char *number)
{
    size_t length = strlen(number);
    if (length == 0 || length > LOG_NUMBER_WIDTH || strspn(number, "0123456789") != length)
        return -1;
    long long value = 0;
    for (const char *c = number; *c != '\0'; c++)
        value = value * 10 + (*c - '0');
    return value;
}

static void note_repeat(struct log_summary *summary, const struct log_check *check, long first)
{
    char text[128];
    snprintf(text, sizeof text, "repeated  %s on line %ld, first on line %ld", check->number,
             check->line, first);
    summary->repeats.push_back(text);
}

// A number is known by its value, so that 0101 repeats 101; any other text as it is.
static void note_number(struct log_summary *summary, const struct log_check *check)
{
    long long value = number_value(check->number);
    if (value < 0) {
        auto [seen, fresh] = summary->named.try_emplace(check->number, check->line);
        if (!fresh)
            note_repeat(summary, check, seen->second);
        return;
    }
    auto [seen, fresh] = summary->numbered.try_emplace(value, number_seen{check->line, {}});
    if (!fresh) {
        note_repeat(summary, check, seen->second.first_line);
        return;
    }
    copy_field(seen->second.text, sizeof seen->second.text, check->number); // fits: <= 8 figures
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
    std::vector<std::pair<long long, const char *>> numbers; // in order, only for this
    numbers.reserve(summary->numbered.size());
    for (const auto &[value, seen] : summary->numbered)
        numbers.emplace_back(value, seen.text);
    std::sort(numbers.begin(), numbers.end());
    int gaps = 0;
    for (size_t i = 1; i < numbers.size(); i++) {
        long long from = numbers[i - 1].first + 1, to = numbers[i].first - 1;
        if (from > to)
            continue;
        const char *before = numbers[i].second;
        int written = from == to
                          ? fprintf(out, "gap       %lld before %s\n", from, before)
                          : fprintf(out, "gap       %lld-%lld before %s\n", from, to, before);
        if (written < 0)
            return -1;
        gaps++;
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
