// A list of sprites ordered by a small key, with one cursor for iteration. It owns its nodes,
// never the sprites.
#pragma once

#include <cstdint>

class CSprite;

class CSpriteList {
  public:
    struct Node {
        CSprite* sprite;
        uint16_t key;
        Node* next;
        Node* prev;
    };

    CSpriteList() = default;
    CSpriteList(const CSpriteList&) = delete;
    CSpriteList& operator=(const CSpriteList&) = delete;
    virtual ~CSpriteList();

    void Insert(CSprite* sprite, uint16_t key);
    void Remove(CSprite* sprite);
    void Clear();
    CSprite* ItemAt(uint32_t i) const;
    CSprite* First();
    CSprite* Next();
    CSprite* Last();
    CSprite* Prev();
    uint16_t Count() const { return m_count; }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_cursor = nullptr;
    uint16_t m_count = 0;
};
