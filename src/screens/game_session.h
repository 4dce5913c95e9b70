// What a screen may ask of the running game. The game controller sits above the screens (it
// creates them), so the pause screen reaches it through this interface instead of its header.
#pragma once

class CGameSession {
  public:
    virtual ~CGameSession() = default;
    // Takes the game's sprites out of the scene and saves the view, before another screen
    // shows over a paused game.
    virtual void Suspend() = 0;
    // Releases the game and shows the closing picture (blocks for its duration).
    virtual void EndGame() = 0;
};
