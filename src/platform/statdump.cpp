/*
 * Keeps a list of keyed callbacks and, on CaptureStats, runs them in order over one StatLines,
 * then stores the text in a global. CapturedStats answers that stored text: it is empty before the
 * first capture, and later changes to the providers do not alter it.
 */
#include "platform/statdump.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::string, StatProvider>>& Providers() {
    static std::vector<std::pair<std::string, StatProvider>> providers;
    return providers;
}
std::string g_captured;
}  // namespace

void StatLines::Add(std::string_view name, std::string_view value) {
    m_text.append(name).append(" ").append(value).append("\n");
}

void StatLines::Add(std::string_view name, long long value) {
    Add(name, std::to_string(value));
}

void SetStatProvider(const std::string& key, StatProvider provider) {
    auto& all = Providers();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == key; });
    if (!provider) {
        if (it != all.end()) all.erase(it);
    } else if (it != all.end()) {
        // Replaced in place, so the key keeps its position in the output.
        it->second = std::move(provider);
    } else {
        all.emplace_back(key, std::move(provider));
    }
}

void CaptureStats() {
    StatLines lines;
    for (const auto& [key, provider] : Providers()) provider(lines);
    g_captured = lines.Text();
}

const std::string& CapturedStats() {
    return g_captured;
}
