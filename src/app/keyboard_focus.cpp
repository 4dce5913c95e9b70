#include "app/keyboard_focus.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

using namespace platform;

namespace {

// A target as the landscape view shows it: display (x, y) is view (319 - y, x).
struct ViewBox {
    int left, top, right, bottom;
    int Cx2() const { return left + right; }  // twice the middle, to stay in whole numbers
    int Cy2() const { return top + bottom; }
};

ViewBox InView(const Rect& r) {
    return {kDisplayHeight - r.bottom, r.left, kDisplayHeight - r.top, r.right};
}

uint32_t Middle(const Rect& r) {
    return MakePoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The gap between two spans, 0 when they overlap.
int Gap(int a0, int a1, int b0, int b1) {
    return std::max({b0 - a1, a0 - b1, 0});
}

bool IsStylus(uint32_t message) {
    return message == kMsgStylusDown || message == kMsgStylusMove || message == kMsgStylusUp;
}

}  // namespace

std::vector<int> ReadingOrder(std::span<const FocusTarget> targets) {
    std::vector<int> order(targets.size());
    std::iota(order.begin(), order.end(), 0);
    auto box = [&](int i) { return InView(targets[i].rect); };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return box(a).Cy2() < box(b).Cy2(); });
    // Rows, each then from the left.
    for (size_t first = 0; first < order.size();) {
        const ViewBox head = box(order[first]);
        size_t end = first + 1;
        for (; end < order.size(); ++end) {
            const ViewBox next = box(order[end]);
            // Middles doubled: half the smaller height apart at most.
            const int height = std::min(head.bottom - head.top, next.bottom - next.top);
            if (next.Cy2() - head.Cy2() > height) break;
        }
        std::stable_sort(order.begin() + static_cast<long>(first),
                         order.begin() + static_cast<long>(end),
                         [&](int a, int b) { return box(a).Cx2() < box(b).Cx2(); });
        first = end;
    }
    return order;
}

int NearestToward(std::span<const FocusTarget> targets, int from, uint32_t viewKey) {
    if (from < 0 || from >= static_cast<int>(targets.size())) return -1;
    const ViewBox f = InView(targets[from].rect);
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        if (i == from) continue;
        const ViewBox c = InView(targets[i].rect);
        // Along the way (from the edge the way points to the middle beyond it, which must lie
        // past that edge), and across it (the gap, then the middles).
        int ahead = 0, gap = 0, off = 0;
        switch (viewKey) {
            case kDesktopViewLeft:
                ahead = 2 * f.left - c.Cx2();
                break;
            case kDesktopViewRight:
                ahead = c.Cx2() - 2 * f.right;
                break;
            case kDesktopViewUp:
                ahead = 2 * f.top - c.Cy2();
                break;
            case kDesktopViewDown:
                ahead = c.Cy2() - 2 * f.bottom;
                break;
            default:
                return -1;
        }
        if (ahead < 0) continue;
        if (viewKey == kDesktopViewLeft || viewKey == kDesktopViewRight) {
            gap = Gap(f.top, f.bottom, c.top, c.bottom);
            off = std::abs(c.Cy2() - f.Cy2());
        } else {
            gap = Gap(f.left, f.right, c.left, c.right);
            off = std::abs(c.Cx2() - f.Cx2());
        }
        // Lined up first, then near; a control beside the way counts its gap four times over.
        const long score = ahead + 8L * gap + off / 4;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void CKeyboardFocus::SetTargets(int layer, std::vector<FocusTarget> targets, bool dialog) {
    if (layer != m_layer || dialog != m_dialog) {
        const bool intoDialog = dialog && !m_dialog && layer == m_layer;
        const bool outOfDialog = !dialog && m_dialog && layer == m_layer;
        if (intoDialog) {
            m_screenFocus = m_focus;
            m_focus = nullptr;
        } else if (outOfDialog) {
            m_focus = m_screenFocus;
        } else {
            m_focus = nullptr;
            m_shown = false;
        }
        m_layer = layer;
        m_dialog = dialog;
        m_targets = std::move(targets);
        // A dialog opened from the keyboard shows its safe answer at once.
        if (intoDialog && m_shown) {
            for (const FocusTarget& t : m_targets)
                if (t.back) m_focus = t.identity;
        }
        if (const int i = Focused(); i >= 0) m_focusRect = m_targets[i].rect;
        return;
    }
    m_targets = std::move(targets);
    if (!m_focus) return;
    // The focused control gone: one standing in its place (SCORE for STATS) takes the focus.
    if (Focused() < 0) {
        const void* standIn = nullptr;
        for (const FocusTarget& t : m_targets)
            if (t.rect.left == m_focusRect.left && t.rect.top == m_focusRect.top &&
                t.rect.right == m_focusRect.right && t.rect.bottom == m_focusRect.bottom)
                standIn = t.identity;
        m_focus = standIn;
    }
    if (const int i = Focused(); i >= 0) m_focusRect = m_targets[i].rect;
}

int CKeyboardFocus::Focused() const {
    if (!m_focus) return -1;
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].identity == m_focus) return static_cast<int>(i);
    return -1;
}

Rect CKeyboardFocus::MarkRect() const {
    const int i = Focused();
    return m_shown && i >= 0 ? m_targets[i].rect : Rect{};
}

void CKeyboardFocus::Reveal() {
    m_shown = true;
    if (Focused() >= 0) return;
    const std::vector<int> order = ReadingOrder(m_targets);
    m_focus = m_targets[order.front()].identity;
    m_focusRect = m_targets[order.front()].rect;
}

void CKeyboardFocus::Move(uint32_t key) {
    const int from = Focused();
    int to = -1;
    if (key == kDesktopTab || key == kDesktopBackTab) {
        const std::vector<int> order = ReadingOrder(m_targets);
        const auto at = std::find(order.begin(), order.end(), from) - order.begin();
        const auto n = static_cast<long>(order.size());
        to = order[static_cast<size_t>((at + (key == kDesktopTab ? 1 : n - 1)) % n)];
    } else {
        to = NearestToward(m_targets, from, key);
    }
    if (to < 0) return;
    m_focus = m_targets[to].identity;
    m_focusRect = m_targets[to].rect;
}

void CKeyboardFocus::Hold(Message& msg, uint32_t message, uint32_t key, uint32_t point) {
    m_heldMessage = message;
    m_heldKey = key;
    m_heldPoint = point;
    msg = {kMsgStylusDown, 0, point};
}

bool CKeyboardFocus::Translate(Message& msg, bool penDown, bool actionTypes) {
    const bool up = msg.message == kMsgKeyUp || msg.message == kMsgDesktopKeyUp;
    if (m_heldKey) {
        if (up && msg.wParam == m_heldKey &&
            (msg.message == kMsgKeyUp) == (m_heldMessage == kMsgKeyDown)) {
            m_heldKey = 0;
            msg = {kMsgStylusUp, 0, m_heldPoint};
            return true;
        }
        // The mouse takes the stylus over; its release then lifts nothing.
        if (IsStylus(msg.message)) m_heldKey = 0;
    }
    if (m_swallowedKey && msg.message == kMsgKeyUp && msg.wParam == m_swallowedKey) {
        m_swallowedKey = 0;
        return false;
    }
    if (m_targets.empty() || penDown || m_heldKey) return true;

    const int focused = Focused();
    if (msg.message == kMsgKeyDown && msg.wParam == kKeyAction) {
        // Enter, Space, or the pad's A while the pointer is away.
        if (actionTypes && !m_shown) return true;
        if (!m_shown || focused < 0) {
            Reveal();
            m_swallowedKey = kKeyAction;
            return false;
        }
        const FocusTarget& t = m_targets[focused];
        if (t.kind == FocusTarget::kSlider) {
            m_swallowedKey = kKeyAction;
            return false;
        }
        Hold(msg, kMsgKeyDown, kKeyAction, Middle(t.rect));
        return true;
    }
    if (msg.message != kMsgDesktopKeyDown) return true;
    switch (msg.wParam) {
        case kDesktopEscape:
            for (const FocusTarget& t : m_targets)
                if (t.back) {
                    Hold(msg, kMsgDesktopKeyDown, kDesktopEscape, Middle(t.rect));
                    return true;
                }
            return true;
        case kDesktopViewLeft:
        case kDesktopViewRight:
            if (m_shown && focused >= 0 && m_targets[focused].kind == FocusTarget::kSlider) {
                // One step: a tap on the track beyond the knob, at the end it steps towards
                // (the value grows towards the top of the display, the right of the view).
                const Rect& r = m_targets[focused].rect;
                const int y = msg.wParam == kDesktopViewRight ? r.top : r.bottom - 1;
                m_liftDue = true;
                m_liftPoint = MakePoint((r.left + r.right) / 2, y);
                msg = {kMsgStylusDown, 0, m_liftPoint};
                return true;
            }
            [[fallthrough]];
        case kDesktopViewUp:
        case kDesktopViewDown:
        case kDesktopTab:
        case kDesktopBackTab:
            if (!m_shown || focused < 0)
                Reveal();
            else
                Move(msg.wParam);
            return false;
        default:
            return true;
    }
}

bool CKeyboardFocus::TakeLift(Message& msg) {
    if (!m_liftDue) return false;
    m_liftDue = false;
    msg = {kMsgStylusUp, 0, m_liftPoint};
    return true;
}
