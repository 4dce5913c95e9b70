// The end state of a run as text, one "name value" line each, for replays and end-to-end tests.
// Each part of the program registers a provider for its own lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class StatLines {
  public:
    void Add(std::string_view name, std::string_view value);
    void Add(std::string_view name, long long value);
    const std::string& Text() const { return m_text; }

  private:
    std::string m_text;
};

using StatProvider = std::function<void(StatLines&)>;

// Providers run in the order their keys were first set; an empty provider removes the key.
void SetStatProvider(const std::string& key, StatProvider provider);
// Runs every provider now (while the objects they read still exist) and keeps the text.
void CaptureStats();
const std::string& CapturedStats();
