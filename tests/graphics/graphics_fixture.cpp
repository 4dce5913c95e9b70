/*
 * Connects the graphics tests to a headless backend and turns test pictures and wave bytes into an
 * installed resource pack. The backend and the pack are global to the platform layer, so the
 * constructor and destructor bracket each test.
 */
#include "graphics_fixture.h"

#include <string>

#include "graphics/picture_codec.h"
#include "platform/resource_pack.h"

namespace {
// The installed pack reads these bytes in place.
std::vector<uint8_t> g_packBytes;
}  // namespace

GraphicsTest::GraphicsTest() {
    platform::SetBackend(&m_backend);
    m_backend.messageBoxesToStderr = false;
}

GraphicsTest::~GraphicsTest() {
    // Members are destroyed after this body, so the globals are cleared while the backend still
    // exists.
    platform::InstallResourcePack(nullptr);
    platform::SetBackend(nullptr);
    g_drawTarget = nullptr;
}

void GraphicsTest::InstallPictures(const std::map<uint32_t, TestPicture>& pictures,
                                   const std::map<uint32_t, std::vector<uint8_t>>& waves) {
    std::vector<platform::PackItem> items;
    for (const auto& [id, picture] : pictures) {
        std::vector<uint8_t> raw(picture.pixels.size() * 2);
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            // Each pixel is stored low byte first: 0x0841 becomes 0x41, 0x08.
            raw[2 * i] = static_cast<uint8_t>(picture.pixels[i]);
            raw[2 * i + 1] = static_cast<uint8_t>(picture.pixels[i] >> 8);
        }
        items.push_back({platform::ResourceType::Picture, id, EncodePicture(raw)});
    }
    for (const auto& [id, bytes] : waves)
        items.push_back({platform::ResourceType::Wave, id, bytes});
    // The old pack must go before BuildPack refills the bytes it reads.
    platform::InstallResourcePack(nullptr);
    std::string error;
    ASSERT_TRUE(platform::BuildPack(std::move(items), g_packBytes, error)) << error;
    auto pack = platform::ResourcePack::FromMemory(g_packBytes, error);
    ASSERT_TRUE(pack) << error;
    platform::InstallResourcePack(std::move(pack));
}
