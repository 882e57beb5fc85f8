#pragma once

#include "window/Frmice.h"
#include "window/pictures/PictureActions.h"
#include "window_support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A shown, active window whose saving dialogs the test answers, and a folder for the files it saves.
class ScriptedWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        auto scripted = std::make_unique<ScriptedDialogs>(record);
        dialogs = scripted.get();
        frmice.pictureActions().setDialogs(std::move(scripted));
        frmice.show();
        frmice.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frmice));
    }

    QString file(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    ScriptedDialogs::Record record;
    ScriptedDialogs* dialogs = nullptr;
    Frmice frmice;
};
