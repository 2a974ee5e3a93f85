// The backend factory and the headless backend, which every scripted run stands on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Backend.h"

using namespace Kalder::platform;

namespace {

struct Silence final : AudioSource {
    void Render(int16_t* out, int frames) override {
        for (int i = 0; i < frames * 2; ++i) out[i] = 0;
    }
};

TEST(Backends, AnUnknownNameGivesNothingRatherThanAnotherBackend) {
    EXPECT_EQ(CreateBackend("web"), nullptr);
    EXPECT_EQ(CreateBackend(""), nullptr);
    EXPECT_EQ(CreateBackend("SDL"), nullptr);
}

TEST(Backends, TheNullBackendHasEveryPartAndNoDesktop) {
    unsetenv("SDL_AUDIODRIVER");
    auto backend = CreateBackend("null");
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->window && backend->clock && backend->audio && backend->system);

    // Time passes only when the loop sleeps, so a run repeats exactly.
    EXPECT_TRUE(backend->clock->IsVirtual());
    uint32_t start = backend->clock->Now();
    backend->clock->Sleep(25);
    EXPECT_EQ(backend->clock->Now(), start + 25);

    EXPECT_FALSE(backend->window->IsOpen());
    EXPECT_TRUE(backend->window->Open("t", 640, 480, true));
    EXPECT_TRUE(backend->window->IsOpen());
    EXPECT_TRUE(backend->window->PointerInside()) << "scripted input counts as inside the window";

    // No sound by design: no device and no complaint.
    Silence source;
    std::string error = "stale";
    EXPECT_EQ(backend->audio->Open(source, error), nullptr);
    EXPECT_EQ(error, "");

    // Nothing of the desktop leaks into a headless run.
    EXPECT_FALSE(backend->system->HasDisplay());
    backend->system->SetClipboardText("copied");
    EXPECT_EQ(backend->system->GetClipboardText(), "");
    EXPECT_FALSE(backend->system->OpenUrl("https://example.org/"));
}

TEST(Backends, EachCallGivesPartsOfItsOwn) {
    auto a = CreateBackend("null");
    auto b = CreateBackend("null");
    ASSERT_TRUE(a && b);
    a->clock->Sleep(100);
    EXPECT_EQ(b->clock->Now(), 0u);
}

} // namespace
