#pragma once
// Labels whose text comes from the localization table by key. Put one beside the Label it
// drives. While active it follows language changes; an inactive one keeps its look until the
// next change, the next "setFonts" message or the next load of its scene.
#include <array>
#include <string>
#include <string_view>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"

namespace rummy {

// Font, size and text follow the language: Hindi and Gujarati are drawn 12 points larger than
// the label's base size, which is recorded once, at its first start.
class LocalizedText final : public eng::Behaviour {
  public:
    static constexpr int kIndicExtraSize = 12;

    std::string key;     // empty: the label keeps its own text
    float fontSize = 0;  // the base size, recorded at the first start

    void setFonts();
    void setText();
    bool onMessage(std::string_view name) override;

  protected:
    void onEnable() override;
    void onDisable() override { changed_.reset(); }
    void start() override;

  private:
    eng::Subscription changed_;
};

// Font and text follow the language, from fonts chosen for this label; the size never changes
// (for labels with little room).
class LocalizedTextEdited final : public eng::Behaviour {
  public:
    std::string key;
    // By language number: 0 English, 1 Hindi, 2 Gujarati (font families).
    std::array<std::string, 3> customeFonts{"latin", "hindi", "gujarati"};

    void setFonts();
    void setText();
    bool onMessage(std::string_view name) override;

  protected:
    void onEnable() override;
    void onDisable() override { changed_.reset(); }
    void start() override { setFonts(); }

  private:
    eng::Subscription changed_;
};

// How a keyed label meets a longer or taller Indian text: by growing (titles and buttons with
// room around them: a LocalizedText) or by keeping its size (notes, captions and lines that fill
// their plate: a LocalizedTextEdited).
enum class TextRoom { Grows, Fixed };

// Keys `label`: its text in the current language now, and from then on as the language changes.
eng::Label* keyLabel(eng::Label* label, std::string_view key, TextRoom room);

}  // namespace rummy
