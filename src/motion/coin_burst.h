#pragma once
// A burst of coins: on Play() a spray of coins leaves the object's centre, spins, falls and
// fades; more follow while it plays; Stop() lets the coins in the air finish. Game time. The
// coins are a fixed set of child objects, reused.
#include <array>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/render_list.h"

namespace eng {
class Picture;
}

namespace rummy {

class CoinBurst : public eng::Behaviour {
  public:
    static constexpr int kCoins = 48;
    eng::SpritePtr sprite;
    float coinSize = 40;
    int firstSpray = 28;    // coins at Play()
    float perSecond = 24;   // then this many a second while playing
    float lifetime = 1.4f;  // seconds a coin is in the air
    float gravity = -1400;  // units per second squared

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Coins in the air now.
    int airborne() const;

  protected:
    void awake() override;
    void update() override;

  private:
    struct Coin {
        eng::Picture* picture = nullptr;
        eng::Vec2 pos, vel;
        float age = 0, spin = 0, phase = 0;
        bool live = false;
    };
    void launch();
    std::array<Coin, kCoins> coins_{};
    bool playing_ = false;
    float owed_ = 0;
};

}  // namespace rummy
