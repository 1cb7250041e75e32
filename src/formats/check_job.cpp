// check_job.cpp — the job of one check, written with the job writer of pcl.h: the check
// writer prints it, the calibration program's specimen check is the same job; on a stock
// of VELDRAN.STK, the same texts at a place of the sheet and its stubs in the same job.
#include "check_job.h"

#include <cstring>

#include "check_form.h"
#include "check_layout.h"
#include "check_stock.h"
#include "pcl.h"

// The amount in words, switched to 16.66 characters per inch when it is too long for the
// line at 10; its column is set before, so it starts at the same place either way.
static void print_amount(struct pcl_job *job, const char *amount)
{
    bool compressed = strnlen(amount, sizeof(form::amount)) >= 43;
    if (compressed)
        job_compressed(job);
    job_text(job, amount);
    if (compressed)
        job_normal_pitch(job);
}

// One text at its row and column.
static void place(struct pcl_job *job, uint16_t row, uint16_t column, const char *text)
{
    job_row(job, row);
    job_column(job, column);
    job_text(job, text);
}

// The check's five texts, down by offset rows from the layout's.
static void check_texts(struct pcl_job *job, const struct check_layout *layout, uint16_t offset,
                        const struct form *c)
{
    auto down = [offset](uint16_t row) { return static_cast<uint16_t>(row + offset); };
    place(job, down(layout->date_row), layout->date_col, c->date);
    place(job, down(layout->pay_row), layout->pay_col, c->payee);
    job_column(job, layout->num_col); // the figures share the payee's row
    job_text(job, c->dollars);
    job_row(job, down(layout->eng_row));
    job_column(job, layout->eng_col);
    print_amount(job, c->amount);
    place(job, down(layout->memo_row), layout->memo_col, c->item);
}

bool write_check_job(FILE *prn, const struct check_layout *layout, const struct form *c)
{
    struct pcl_job job = pcl_job_on(prn);
    job_begin(&job);
    check_texts(&job, layout, 0, c);
    job_reset(&job);
    return job.failed;
}

static void stub_text(struct pcl_job *job, const struct stock_stub *stub, const struct form *c,
                      const char *balance)
{
    job_row(job, stub->row);
    job_column(job, stub->col);
    switch (stub->field) {
    case STUB_NUMBER: job_text(job, c->number); break;
    case STUB_DATE: job_text(job, c->date); break;
    case STUB_PAYEE: job_text(job, c->payee); break;
    case STUB_AMOUNT: job_text(job, c->dollars); break;
    case STUB_WORDS: print_amount(job, c->amount); break;
    case STUB_MEMO: job_text(job, c->item); break;
    case STUB_BALANCE: job_text(job, balance); break;
    }
}

bool write_stock_job(FILE *prn, const struct stock_check *sc)
{
    struct pcl_job job = pcl_job_on(prn);
    if (sc->stock->paper != STOCK_PAPER_NONE)
        job_printf(&job, "\033&l%dA", stock_paper_pcl(sc->stock->paper));
    job_begin(&job);
    check_texts(&job, sc->layout, stock_place_row(sc->stock, sc->place), sc->c);
    for (int i = 0; i < sc->stock->stubs; i++)
        stub_text(&job, &sc->stock->stub[i], sc->c, sc->balance);
    job_reset(&job);
    return job.failed;
}
