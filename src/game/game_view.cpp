/*
 * Switches to the high score screen before ending the game, and consumes the event in that pass
 * alone.
 */
#include "game/game_view.h"

#include "screens/game_session.h"
#include "screens/screen_number.h"
#include "screens/view_manager.h"
#include "storage/settings.h"

int CGameView::Process(InputEvent& event) {
    if (event.type == kEventNothing && m_settings->m_resultsPending) {
        m_views->GoTo(kScreenHiScore, 0);
        m_game->EndGame();
        return kConsumed;
    }
    return kNotConsumed;
}
