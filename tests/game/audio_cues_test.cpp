// What the player hears: the songs that play and fade as the screens change, and the click of the
// application's buttons on the press.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/WidgetManager.h"
#include "game/GameTestSupport.h"
#include "game/OptionsDialog.h"

namespace Kalder::test {
namespace {

// Music interface that records play, stop, stop-all and fade calls as text lines in call order.
// Loads always report success, IsPlaying always reports false, and every other call does nothing.
class RecordingMusic : public MusicInterface {
public:
    // The tests compare this whole vector, so both the order of the calls and each line's exact
    // wording must match.
    std::vector<std::string> log;
    void Note(const std::string& s) { log.push_back(s); }
    bool LoadMusic(int, const std::string&) override { return true; }
    void PlayMusic(int id, int order, bool) override { Note("play " + std::to_string(id) + " " + std::to_string(order)); }
    void StopMusic(int id) override { Note("stop " + std::to_string(id)); }
    void PauseMusic(int) override {}
    void ResumeMusic(int) override {}
    void StopAllMusic() override { Note("stop all"); }
    // std::to_string prints a double with six decimals, so a step of 0.002 is logged as
    // "0.002000".
    void FadeIn(int id, int, double step, bool) override { Note("fade in " + std::to_string(id) + " " + std::to_string(step)); }
    void FadeOut(int id, bool stop, double step) override {
        // For example, FadeOut(0, true, 0.004) is logged as "fade out 0 stop 0.004000"; without
        // the stop flag the word "stop" is left out.
        Note("fade out " + std::to_string(id) + (stop ? " stop " : " ") + std::to_string(step));
    }
    void FadeOutAll(bool, double) override {}
    void SetSongVolume(int, double) override {}
    bool IsPlaying(int) override { return false; }
    void SetVolume(double) override {}
    void Update() override {}
    bool LoadSampleWithIntro(int, const std::string&, const std::string&, bool) override { return true; }
    bool LoadSample(int, const std::string&, bool) override { return true; }
};

// Sound manager whose instances append their sample id to played when Play is called. Nothing else
// it does has any effect.
class RecordingSounds : public SoundManager {
    class Instance : public SoundInstance {
    public:
        // The instance keeps a reference to the manager that created it, and that manager owns it
        // through instances.
        Instance(RecordingSounds& m, int id) : manager(m), sound(id) {}
        void Release() override {}
        void SetVolume(double) override {}
        void SetPan(int) override {}
        bool Play(bool, bool) override {
            manager.played.push_back(sound);
            return true;
        }
        void Stop() override {}
        bool IsPlaying() override { return false; }
        bool IsReleased() override { return true; }
        RecordingSounds& manager;
        int sound;
    };

public:
    std::vector<int> played;
    // Each GetSoundInstance call adds a new instance and Release does nothing, so every pointer
    // handed out stays valid until the manager is destroyed.
    std::vector<std::unique_ptr<Instance>> instances;
    bool Initialized() const override { return true; }
    bool LoadSound(int, const std::string&) override { return true; }
    void SetVolume(double) override {}
    SoundInstance* GetSoundInstance(int id) override {
        instances.push_back(std::make_unique<Instance>(*this, id));
        return instances.back().get();
    }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
};

// Swaps the application's audio for recorders it deletes as its own.
std::pair<RecordingMusic*, RecordingSounds*> Record(OrrinApp& app) {
    auto* music = new RecordingMusic;
    auto* sounds = new RecordingSounds;
    app.ReplaceAudio(sounds, music);
    return {music, sounds};
}

using Log = std::vector<std::string>;

TEST(AudioCues, SongsChangeAndFadeWithTheScreens) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    // The recorders go in only after start-up has run, so songs and sounds from the title screen
    // are not logged.
    auto [music, sounds] = Record(*app);
    app->EnterMenus();
    EXPECT_EQ(music->log, Log{}) << "the menu song carries on from the title";

    StartNewGame(*app, ButtonId::Action);
    // Starting a game stops song 1 and then plays song 0 at order 0.
    EXPECT_EQ(music->log, (Log{"stop 1", "play 0 0"}));
    music->log.clear();

    app->ShowGameOver();
    // Game over fades song 0 out and stops it at step 0.004, then fades song 2 in at half that
    // step.
    EXPECT_EQ(music->log, (Log{"fade out 0 stop 0.004000", "fade in 2 0.002000"}));
    music->log.clear();

    app->ShowSelectionScreen(false);
    // Both possible songs are faded out before song 1 fades in, whichever of them is playing.
    EXPECT_EQ(music->log, (Log{"fade out 0 stop 0.004000", "fade out 2 stop 0.004000", "fade in 1 0.002000"}));
}

TEST(AudioCues, ButtonsClickOnThePressAndTheSummarySpeaks) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    auto [music, sounds] = Record(*app);
    app->EnterMenus();
    // The click comes on the press. The release then adds no click.
    app->ButtonPress(ButtonId::Action);
    EXPECT_EQ(sounds->played, std::vector<int>{Sample::Click});
    sounds->played.clear();
    app->ButtonDepress(ButtonId::Action);
    // Counting clicks, instead of comparing the whole list, lets other samples played on release
    // pass without failing the test.
    EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), Sample::Click), 0);

    StartNewGame(*app, ButtonId::Action);
    // Checked first so the summary is never shown without a board.
    ASSERT_TRUE(app->GetBoard());
    sounds->played.clear();
    app->ShowLevelSummary();
    EXPECT_EQ(sounds->played, std::vector<int>{Sample::LevelUpVoice});
}

// A dialog's buttons click once, whether the dialog or the application answers them.
TEST(AudioCues, DialogButtonsClickOnce) {
    struct Case {
        const char* name;
        int dialog;
        bool own; // the dialog's own button, or the options' Help
    };
    const Case cases[] = {
        {"Options DONE", DialogId::Options, true},
        {"Options Help", DialogId::Options, false},
        {"Tutorial READY", DialogId::Tutorial, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh application, so dialogs and recorders from an earlier case
        // cannot carry over.
        auto app = StartGameApp();
        RunUpdates(*app, 4);
        app->EnterMenus();
        StartNewGame(*app, ButtonId::Action);
        RunUpdates(*app, 1);
        auto [music, sounds] = Record(*app);
        if (c.dialog == DialogId::Options)
            app->ButtonDepress(ButtonId::CornerOptions);
        else
            app->ShowTutorialDialog();
        Dialog* d = app->FindDialog(c.dialog);
        ASSERT_TRUE(d);
        // Cleared after the dialog opens, so only sounds caused by the mouse press remain.
        sounds->played.clear();
        WidgetManager* m = app->GetWidgetManager();
        // Only the Options case with own set to false reaches the cast to OptionsDialog for its
        // Help button.
        const Rect r = c.own ? d->yesButton->GetRect() : dynamic_cast<OptionsDialog*>(d)->helpButton->GetRect();
        m->MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        // The pointer is first moved to the button's centre and then pressed there. Expecting
        // exactly one Click fails if both the dialog and the application play one.
        m->MouseDown(r.x + r.width / 2, r.y + r.height / 2, 1);
        EXPECT_EQ(sounds->played, std::vector<int>{Sample::Click});
    }
}

} // namespace
} // namespace Kalder::test
