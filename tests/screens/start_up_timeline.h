// When the start-up screens do what, counted in passes from the first, with the 10 ms timer as
// the only source of passes; worked out from the screens' timing rules.
#pragma once

constexpr int kPassMs = 10;

// A step waits for more than its interval, so on the timer's grid it comes one pass after the
// interval is over.
constexpr int PassesApart(int intervalMs) {
    return intervalMs / kPassMs + 1;
}

struct Timeline {
    static constexpr int kLogoLoaded = 2000 / kPassMs;  // the first pass with 2 s gone
    static constexpr int kFirstFade = kLogoLoaded + 1;  // the last fade tick starts at 0
    static constexpr int kFadeSteps = 10;
    static constexpr int kFadeEvery = PassesApart(70);
    static constexpr int kFirstTurn = kFirstFade + (kFadeSteps - 1) * kFadeEvery + 1;
    static constexpr int kTurnEvery = PassesApart(50);
    static constexpr int kTurns = (182 - 90) / 4 + 1;
    static constexpr int kSwitchRequested = kFirstTurn + (kTurns - 1) * kTurnEvery + 1;
    static constexpr int kTitleEntered = kSwitchRequested + 1;
    static constexpr int kBlinkEvery = PassesApart(230);

    static constexpr int FadePass(int step) { return kFirstFade + step * kFadeEvery; }
    static constexpr int TurnPass(int angle) { return kFirstTurn + (angle - 90) / 4 * kTurnEvery; }
};
