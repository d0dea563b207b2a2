#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/ad_screen.h"
#include "app/game_log.h"
#include "app/autopilot.h"
#include "app/prepared_deal.h"
#include "app/replay.h"
#include "app/scenes.h"
#include "app/table_setup.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/one_line.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/script.h"
#include "engine/stop_signal.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/system.h"
#include "engine/sdl/text_fit.h"
#include "engine/wall_clock.h"
#include "platform/connectivity.h"
#include "platform/network_status.h"
#include "platform/push.h"
#include "platform/store_page.h"
#include "progress/fortune_wheel.h"
#include "progress/game_settings.h"
#include "progress/user_profile_manager.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "services/admanager.h"
#include "services/save_warning.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "ui/key_nav.h"

namespace rummy {
namespace {
constexpr float kFixedDt = 1.f / 60;
// Seconds a headless frame waits at most for the pictures being made off the main thread.
constexpr double kHeadlessPictureWait = 10;

// A spin that never finished is paid; a game counted but stopped before its log took its name
// gets it, and a log of a game never counted goes.
void finishStoppedActions() {
    FortuneWheelManager::PayUnfinishedSpin();
    finishStoppedGameLog(gameLogDir(), eng::Prefs::global().getString(PrefKeys::LastGameLog));
}
}  // namespace

std::unique_ptr<AppRun> AppRun::start(const Options& options, int& status) {
    std::unique_ptr<AppRun> run(new AppRun(options));
    status = run->setUp();
    if (status >= 0) run.reset();
    return run;
}

AppRun::AppRun(const Options& options) : o(options) {}
AppRun::~AppRun() = default;

int AppRun::setUp() {
    // The rules' diagnostic lines are for developers; captures in tests see them all the same.
    eng::Log::setEnabled(o.verbose);
    if (o.seed)
        eng::Random::seed(*o.seed);
    else
        eng::Random::seed(static_cast<uint64_t>(eng::sdl::counter()));

    // The device clock: as given, else the system's; headless runs step their own frames.
    if (o.now)
        eng::WallClock::start(*o.now);
    else
        eng::WallClock::startFromSystem(o.headless);

    if (!o.script.empty() && !script.load(o.script)) {
        std::fprintf(stderr, "%s\n", script.error().c_str());
        return 2;
    }

    // Every option is checked before anything touches the disk.
    // The table chooser does not exist yet; these stand in for it.
    TableSetup setup = TableSetup::current();
    if (o.players) setup.players = *o.players;
    if (o.stake) setup.stake = *o.stake;
    setup.autopilot = o.autopilot;
    if (!o.hand.empty()) {
        std::vector<CardValue> cards;
        std::string word, error;
        for (size_t i = 0; i <= o.hand.size(); ++i) {
            if (i < o.hand.size() && o.hand[i] != ' ') {
                word += o.hand[i];
                continue;
            }
            if (word.empty()) continue;
            const auto cv = parseCard(word);
            if (!cv) {
                std::fprintf(stderr, "rummy: --hand: unknown card '%s'\n",
                             eng::oneLine(word).c_str());
                return 2;
            }
            cards.push_back(*cv);
            word.clear();
        }
        auto deck = dealWithHand(cards, setup.players, error);
        if (!deck) {
            std::fprintf(stderr, "rummy: --hand: %s\n", eng::oneLine(error).c_str());
            return 2;
        }
        for (const CardValue* cv : deck->cardValuesList()) setup.preparedDeal.push_back(*cv);
    }

    // A log to play back is read before anything touches the disk: a bad one changes nothing.
    if (!o.replay.empty()) {
        std::string error;
        std::optional<GameLog> log = readGameLogFile(o.replay, error);
        if (!log) {
            std::fprintf(stderr, "rummy: --replay %s: %s\n", eng::oneLine(o.replay).c_str(),
                         eng::oneLine(error).c_str());
            return 2;
        }
        setPlayback(std::move(*log), true);
    }

    // Options that set the table up open it directly, skipping the menu.
    const bool atTable =
        o.players || o.stake || o.autopilot || !o.hand.empty() || !o.replay.empty();
    // Handed to the first game scene, which sets the statics from it for every game after.
    if (atTable) setTableSetup(std::move(setup));
    const std::string first = !o.scene.empty() ? o.scene : atTable ? "Game" : firstScene();
    {
        eng::Engine names;  // only asked for the scenes' names: checked before the disk
        registerScenes(names);
        if (!names.hasScene(first)) {
            std::fprintf(stderr, "rummy: unknown scene '%s'\n", eng::oneLine(first).c_str());
            return 2;
        }
    }

    // Preferences and saved files live in the data folder (or the one given).
    if (!o.dataDir.empty()) eng::Paths::setDataDir(o.dataDir);
    // The purse is a number: anything else under its key is damage, not an empty purse.
    eng::Prefs::setNumericKeys({Constants::coin});
    eng::Prefs::open(eng::Paths::inDataDir("prefs.sqlite"));
    // Pictures a killed run was still writing.
    eng::removeUnfinishedPictures(eng::Paths::dataDir());
    // What a stopped run left half-way is finished first (a game played back changes nothing).
    if (o.replay.empty()) finishStoppedActions();
    platform::setConnectionCheckOn(eng::Prefs::global().getInt(PrefKeys::ConnectionCheckOff) != 1);
    // A table opened directly on a new profile gets the first start's purse, name and sound the
    // menu would have written; a game played back writes nothing.
    if (first == "Game" && o.replay.empty()) UserProfileManager::WriteFirstLaunchValues();

    // A windowed run opens store pages in the browser; a headless one only records them.
    platform::setBrowserEnabled(!o.headless);
    // A logout's SIGTERM (or Ctrl-C) ends the run as leaving would, not as a window close.
    eng::catchStopSignals();
    eng::PlatformOptions po;
    po.headless = o.headless;
    platform_ = std::make_unique<eng::SdlPlatform>(po);
    eng::SdlPlatform& platform = *platform_;
    if (platform.noDisplay()) {
        std::fprintf(stderr,
                     "rummy: no display to open a window on (DISPLAY is not set or cannot be "
                     "reached); run with --headless to play without a window\n");
        return 1;
    }
    if (!platform.ok()) {
        std::fprintf(stderr, "rummy: could not start the display: %s\n",
                     eng::sdl::lastError().c_str());
        return 1;
    }

    engine_ = std::make_unique<eng::Engine>();
    eng::Engine& engine = *engine_;
    engine.setSpeed(o.speed);
    engine.setRenderBackend(platform.renderer());
    registerScenes(engine);
    // Tab, Enter and Escape through the menus and panels of every scene.
    ui::KeyNav::install(engine);
    // Closing the window during a game asks first, through the game's own quit confirmation;
    // anywhere else it quits.
    engine.onCloseRequest = [&engine] {
        if (!GameSettings::OnWindowClose()) engine.requestQuit();
    };
    // The advertising manager lives for the whole run, whichever scene the run opens on.
    Admanager::keepLog = o.verbose;
    // A run that only plays a recorded game back shows no advertisement at all.
    if (o.replay.empty()) addAdvertising(engine);
    engine.loadSceneNow(first);

    script.setHooks(
        {[](const std::string& key) { return eng::Prefs::global().getAsText(key); },
         [](const std::string& key, const std::string& value) -> std::string {
             eng::Prefs& prefs = eng::Prefs::global();
             if (prefs.setFromText(key, value, PrefKeyType(key))) return "";
             const auto type = prefs.typeOf(key) ? prefs.typeOf(key) : PrefKeyType(key);
             return type == eng::Prefs::Type::Int ? "a whole number" : "a number";
         },
         [this](const std::string& file) { return platform_->renderer()->saveScreenshot(file); },
         [](bool on) { rummy::platform::setNetworkFake(on); },
         [this] { return eng::textsOutOfPlace(*engine_, *platform_->renderer()); },
         [](const std::string& from, const std::string& text) {
             rummy::platform::PushMessaging::instance().post({from, text});
         }});

    // Headless runs step a fixed 1/60 s so they are repeatable and as fast as they can; a
    // window follows the clock, at most maxFps frames a second, and draws only frames that
    // show something new (the software renderer ignores vsync: an idle table would otherwise
    // draw as fast as the machine goes).
    engine.setSkipUnchangedFrames(!o.headless);
    last_ = eng::sdl::counter();
    freq_ = static_cast<double>(eng::sdl::counterFrequency());
    period_ = !o.headless && o.maxFps > 0 ? 1.0 / o.maxFps : 0;
    return -1;
}

void AppRun::pace() {
    if (period_ <= 0) return;
    const double now = eng::sdl::counter() / freq_;
    if (nextFrame_ > now) eng::sdl::delayMs(static_cast<std::uint32_t>((nextFrame_ - now) * 1000));
    // A frame late by more than one period starts the beat again instead of racing.
    nextFrame_ = std::max(nextFrame_ + period_, eng::sdl::counter() / freq_);
}

int AppRun::frame() {
    if (o.frames >= 0 && frame_ >= o.frames) return 0;
    ++frame_;
    if (selfPaced_) pace();
    eng::Engine& engine = *engine_;
    platform_->pumpEvents(engine.input());  // a close request goes to onCloseRequest
    if (eng::stopRequested()) return stop("Stopped by signal " + std::to_string(eng::stopSignal()));
    if (platform_->takeRedraw()) engine.requestRedraw();
    if (!o.script.empty()) {
        const auto s = script.tick(engine);
        if (s == eng::ScriptRunner::Status::Invalid) {
            std::fprintf(stderr, "%s\n", script.error().c_str());
            return 2;
        }
        if (s == eng::ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "%s\n", script.error().c_str());
            return 1;
        }
        if (s == eng::ScriptRunner::Status::Quit || s == eng::ScriptRunner::Status::Done) return 0;
    }
    // Headless, pictures made off the main thread are waited for, so they show in the same
    // frame from run to run; a window draws on and shows them when they come.
    if (o.headless) eng::ImageWorker::waitForAll(kHeadlessPictureWait);
    float dt = kFixedDt;
    if (!o.headless) {
        const uint64_t now = eng::sdl::counter();
        dt = static_cast<float>((now - last_) / freq_);
        last_ = now;
        if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, debugger) is not a time jump
    }
    engine.step(dt);
    SaveWarning::Check();
    if (engine.quitRequested()) return 0;
    return -1;
}

int AppRun::stop(const std::string& why) {
    // Everything the run owns is already stored; a game on the table is left as a confirmed
    // leave (settled first when it was decided).
    GameSettings::OnStop();
    eng::Log::write(why);
    return 0;
}

int runApp(const Options& options) {
    int status = 0;
    std::unique_ptr<AppRun> run = AppRun::start(options, status);
    if (!run) return status;
    for (;;) {
        status = run->frame();
        if (status >= 0) return status;
    }
}

}  // namespace rummy
