#include "app/dispatcher.h"

#include "app/application.h"
#include "game/game_controller.h"
#include "graphics/animation_list.h"
#include "screens/view_manager.h"

bool CDispatcher::Dispatch(InputEvent& event) {
    switch (m_app.m_viewManager->Process(event)) {
        case 1:
            return true;
        case 2:
            return false;
    }
    switch (m_app.m_game->Process(event)) {
        case 1:
            return true;
        case 2:
            return false;
    }
    m_app.m_animations->TickAll();
    return true;
}
