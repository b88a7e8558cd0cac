#pragma once
// A reader session opened over a test data set, its contents read: what
// the session tests start from.

#include "session/readersession.h"

#include <gtest/gtest.h>

#include <string>

struct OpenedSession {
    CReaderSession session;
    explicit OpenedSession(const std::string& strFolder)
    {
        EXPECT_TRUE(session.Open(strFolder)) << session.Index().LastError().message();
        EXPECT_TRUE(session.ReadContents());
    }
};
