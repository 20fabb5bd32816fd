#pragma once

#include <QString>

// Real Windows files kept beside the project (../shared/testdata), never inside it. Tests that need one skip
// when it is absent.

// The full path of a sample file, or an empty text when it is not there.
QString sampleFile(const QString &name);

// A copy of the system resource usage database of a Windows 10 machine, one day of use (2022-03-10).
QString srumSample();
// A Windows System event log with start-up, shutdown, sleep and resume events from 2017.
QString systemLogSample();

// Skips the calling test function when the named sample is missing.
#define REQUIRE_SAMPLE(path)                                                                                           \
    if ((path).isEmpty()) {                                                                                            \
        QSKIP("sample file not present beside the project");                                                           \
    }
