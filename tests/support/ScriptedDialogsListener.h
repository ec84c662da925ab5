#pragma once

#include <gtest/gtest.h>

// Gives every test an empty dialog script, so a dialog nobody expected fails the test instead of waiting
// for a person, and checks after the test that every scripted answer was used.
class ScriptedDialogsListener : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
};
