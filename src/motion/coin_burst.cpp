/*
 * Flies a fixed pool of coin nodes, each used again and again. awake() builds them hidden, Play()
 * and the timed spray in update() ask launch() for a free one, and update() moves each live coin
 * until its age reaches lifetime. awake() has to run first, because launch() writes through the
 * pictures made there.
 */
#include "motion/coin_burst.h"

#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/random.h"

namespace rummy {

void CoinBurst::awake() {
    for (Coin& c : coins_) {
        eng::Node* n = node().addChild("coin");
        n->setSize({coinSize, coinSize});
        c.picture = n->add<eng::Picture>();
        c.picture->raycastTarget = false;
        n->setActive(false);
    }
}

void CoinBurst::Play() {
    playing_ = true;
    owed_ = 0;
    for (int i = 0; i < firstSpray; ++i) launch();
}

void CoinBurst::Stop() {
    playing_ = false;
}

int CoinBurst::airborne() const {
    int n = 0;
    for (const Coin& c : coins_) n += c.live;
    return n;
}

// Takes the first free coin; with all 48 in the air the request is dropped, not queued. At the
// default settings 28 coins plus 24 a second fill the pool after about 0.83 s, before the first
// ones expire at 1.4 s.
void CoinBurst::launch() {
    for (Coin& c : coins_) {
        if (c.live) continue;
        // Up and outwards, a fountain rather than a ring.
        const float angle = eng::Random::cosmetic().range(0.2f, 2.94f);
        const float speed = eng::Random::cosmetic().range(380.f, 820.f);
        c.pos = {0, 0};
        c.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        c.age = 0;
        c.spin = eng::Random::cosmetic().range(6.f, 14.f);
        c.phase = eng::Random::cosmetic().range(0.f, 6.28f);
        c.live = true;
        c.picture->sprite = sprite;
        c.picture->color = eng::Color::white();
        eng::Node& n = c.picture->node();
        n.setSize({coinSize, coinSize});
        n.setLocalPosition({0, 0, 0});
        n.setActive(true);
        return;
    }
}

void CoinBurst::update() {
    const float dt = eng::Time::deltaTime();
    if (playing_) {
        // The fraction carries over: at 60 frames a second each adds 0.4, so the third reaches
        // 1.2, launches one coin and keeps 0.2.
        owed_ += perSecond * dt;
        for (; owed_ >= 1; owed_ -= 1) launch();
    }
    for (Coin& c : coins_) {
        if (!c.live) continue;
        c.age += dt;
        eng::Node& n = c.picture->node();
        if (c.age >= lifetime) {
            c.live = false;
            n.setActive(false);
            continue;
        }
        c.vel.y += gravity * dt;
        c.pos = {c.pos.x + c.vel.x * dt, c.pos.y + c.vel.y * dt};
        n.setLocalPosition({c.pos.x, c.pos.y, 0});
        // A spinning coin shows its edge: squeeze it across as it turns.
        const float turn = std::abs(std::cos(c.phase + c.spin * c.age));
        n.setLocalScale({0.15f + 0.85f * turn, 1, 1});
        const float fade = lifetime - c.age;
        c.picture->color.a = fade < 0.4f ? fade / 0.4f : 1.f;
    }
}

}  // namespace rummy
