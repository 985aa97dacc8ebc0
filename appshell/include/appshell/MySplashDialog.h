// The start dialog: built from the resource MyApp::getStartDialogId names,
// shown while MyApp::splashInit runs, whose result it keeps. It ends itself
// as soon as the start is done, so its modal run returns then.
#pragma once

#include <platform/Dialog.h>

class MyApp;

class MySplashDialog : public CDialog {
public:
    MySplashDialog(UINT templateId, MyApp* application) : CDialog(templateId, nullptr), app(application) {}

    // Sizes the dialog to its first tab-stop control plus 4 pixels each way,
    // takes the application's name as caption, shows itself, runs splashInit
    // and ends.
    BOOL OnInitDialog() override;

    MyApp* app;
    bool result = false;
};
