#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks on every input: when it does not hold, the input is reported
// as a crash (with the message) and kept by libFuzzer as an artifact.
#define FUZZ_CHECK(condition, message)                                                                   \
    do {                                                                                                 \
        if (!(condition)) {                                                                              \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s\n  %s\n", #condition, QString(message).toUtf8().constData()); \
            std::abort();                                                                                \
        }                                                                                                \
    } while (false)
