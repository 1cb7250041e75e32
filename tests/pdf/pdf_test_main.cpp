// pdf_test_main.cpp — runs the PDF bridge's tests, then lets go of the font caches so that
// the leak checker reports only leaks of our own.
#include <gtest/gtest.h>

#include "pdf_render.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    pdf_render_release();
    return status;
}
