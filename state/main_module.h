#pragma once
// The shared state of one run of the program: the two forms and the module-level
// variables that every procedure reads and writes. One object per run, so that
// every test starts from a fresh one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_manager.h"
#include "platform/system/power.h"
#include "platform/system/process_starter.h"
#include "state/main_class.h"

namespace pellomire {

// The system services that the procedures call besides the forms runtime;
// tests put recording doubles in their place.
struct SystemServices {
    os::ProcessStarter& Processes;
    os::PowerService& Power;
    forms::WindowManager& Windows;
};

struct MainModule {
    MainModule(forms::Runtime& runtime, const SystemServices& services, const forms::FormDesign& mainDesign,
               const forms::FormDesign& menusDesign)
        : Runtime(runtime), System(services), MainForm(runtime, mainDesign), MenusForm(runtime, menusDesign) {}
    MainModule(const MainModule&) = delete;
    MainModule& operator=(const MainModule&) = delete;

    forms::Runtime& Runtime;
    SystemServices System;
    forms::Form MainForm;
    forms::Form MenusForm;

    // The user's languages, most wanted first (os::UserLanguages), and the
    // language of the section of autorun.inf read: "" for [Pellomire].
    std::vector<std::string> Languages;
    std::string SetupLanguage;

    long ProgramCount = 0;
    std::vector<std::string> ProgramTitles;
    std::vector<std::string> ProgramCommands;
    std::string InfoFileName;
    bool LiftMode = false;
    double LiftStep = 0;
    forms::Colour ShadowColor = 0;
    forms::Colour AccentColor = 0;
    forms::Colour BackgroundColor = 0;
    forms::Colour ProgramTextColor = 0;
    forms::Colour ProgramHoverColor = 0;
    float RowHeight = 0;
    double ProgramScrollUnit = 0;
    std::int16_t ProgramScrollValue = 0;
    std::int32_t ListExcessHeight = 0;
    std::int16_t HelpScrollUnit = 0;
    std::int16_t SlideStep = 0;
    float InfoDirection = 0;
    bool ListVisible = false;
    bool InfoHiddenByAbout = false;
    bool LabelLifted = false;
    bool ShadowShown = false;
    std::int16_t IdleButtonIndex = 0;
    forms::Control* HotButton = nullptr;
    forms::Control* HotProgram = nullptr;

    // A slide of the help panel is running: a second request is ignored.
    bool HelpSliding = false;
    // The object that drags the window, made on the first drag.
    std::unique_ptr<MainClass> DragObject;
};

} // namespace pellomire
