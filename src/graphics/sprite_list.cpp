/*
 * Keeps sprites in a doubly linked list sorted by ascending key. First and Next walk it from the
 * smallest key, Last and Prev from the largest. These four share one cursor, so two walks over the
 * same list can't be nested.
 */
#include "graphics/sprite_list.h"

CSpriteList::~CSpriteList() {
    Clear();
}

// Key 2 inserted into keys 1, 2, 2 becomes the second node; inserted into 2, 2 it also becomes the
// second, behind the head.
void CSpriteList::Insert(CSprite* sprite, uint16_t key) {
    Node* node = new Node{sprite, key, nullptr, nullptr};
    ++m_count;
    if (!m_head) {
        m_head = m_tail = node;
        return;
    }
    if (key < m_head->key) {
        node->next = m_head;
        m_head->prev = node;
        m_head = node;
        return;
    }
    // Past the smaller keys: a new node lands in front of its equals, but behind a head of its key.
    Node* at = m_head;
    while (at->next && at->next->key < key) at = at->next;
    node->prev = at;
    node->next = at->next;
    if (at->next) {
        at->next->prev = node;
    } else {
        m_tail = node;
    }
    at->next = node;
}

void CSpriteList::Remove(CSprite* sprite) {
    Node* node = m_head;
    while (node && node->sprite != sprite) node = node->next;
    if (!node) return;
    if (node == m_head) {
        m_head = node->next;
        if (m_head) m_head->prev = nullptr;
    } else {
        node->prev->next = node->next;
    }
    if (node->next) node->next->prev = node->prev;
    if (node == m_tail) m_tail = node->prev;
    // Removing the sprite just returned ends the walk, since Next then yields null; step on before
    // removing it.
    if (m_cursor == node) m_cursor = nullptr;
    delete node;
    if (--m_count == 0) m_head = m_tail = m_cursor = nullptr;
}

void CSpriteList::Clear() {
    for (Node* node = m_head; node;) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    m_head = m_tail = m_cursor = nullptr;
    m_count = 0;
}

// Counts from the head without touching the cursor, so it can be used during a walk.
CSprite* CSpriteList::ItemAt(uint32_t i) const {
    if (i >= m_count) return nullptr;
    Node* node = m_head;
    while (i-- > 0 && node) node = node->next;
    return node ? node->sprite : nullptr;
}

CSprite* CSpriteList::First() {
    m_cursor = m_head;
    return m_cursor ? m_cursor->sprite : nullptr;
}

CSprite* CSpriteList::Next() {
    // Past the end the cursor is null and stays so; Prev can't step back from there.
    if (m_cursor) m_cursor = m_cursor->next;
    return m_cursor ? m_cursor->sprite : nullptr;
}

CSprite* CSpriteList::Last() {
    m_cursor = m_tail;
    return m_cursor ? m_cursor->sprite : nullptr;
}

CSprite* CSpriteList::Prev() {
    if (m_cursor) m_cursor = m_cursor->prev;
    return m_cursor ? m_cursor->sprite : nullptr;
}
