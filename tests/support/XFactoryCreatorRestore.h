#pragma once
#include <gtest/gtest.h>

// Tests put stand-in creators into the object factory. This puts back the creators the
// factory starts with (the subsystems' tables; none for a tabled class no subsystem builds)
// for every class the ID table names, so no test sees another test's stand-ins.
void XrestoreFactoryCreators();

// Restores the factory's creators after every test of the process.
class XFactoryCreatorRestore : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const ::testing::TestInfo&) override { XrestoreFactoryCreators(); }
};
