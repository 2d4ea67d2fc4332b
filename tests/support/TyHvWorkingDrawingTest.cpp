/*
 * Starts the host before making the drawing, and detaches the drawing from the host before
 * deleting it and stopping the host.
 */
#include "TyHvWorkingDrawingTest.h"

#include "TyHvHost.h"
#include "db/TyDbHostApplicationServices.h"

void TyHvWorkingDrawingTest::SetUp()
{
    TyHvHost::start();
    mpDatabase = std::make_unique<TyDbDatabase>();
    tydbHostApplicationServices()->setWorkingDatabase(mpDatabase.get());
}

void TyHvWorkingDrawingTest::TearDown()
{
    tydbHostApplicationServices()->setWorkingDatabase(nullptr);
    mpDatabase.reset();
    TyHvHost::stop();
}
