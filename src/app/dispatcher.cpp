/*
 * Either stage can end the pass early: kConsumed keeps the loop running but skips the animation
 * tick, kQuit stops the loop, and another answer falls through to the next stage.
 */
#include "app/dispatcher.h"

#include "app/application.h"
#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "screens/view_manager.h"

bool CDispatcher::Dispatch(InputEvent& event) {
    switch (m_app.m_viewManager->Process(event)) {
        case kConsumed:
            return true;
        case kQuit:
            return false;
    }
    switch (m_app.m_game->Process(event)) {
        case kConsumed:
            return true;
        case kQuit:
            return false;
    }
    m_app.m_animations->TickAll();
    return true;
}
