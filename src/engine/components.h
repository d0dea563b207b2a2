#pragma once
// The standard parts of screen objects.
#include <string>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/render_list.h"

namespace eng {

// A picture: a sprite tinted by a colour (no sprite draws a plain rectangle of the colour).
class Picture final : public Behaviour {
  public:
    Picture() : Behaviour(Kind::Picture) {}
    SpritePtr sprite;
    Color color = Color::white();
    bool raycastTarget = true;
    // Keeps the sprite's proportions inside the node's rectangle.
    bool preserveAspect = false;
};

enum class Align : uint8_t { Left, Center, Right };
enum class FontStyle : uint8_t { Regular, Bold };

// A text label. Text is UTF-8; Hindi and Gujarati are shaped by the renderer, and Latin letters
// inside them are drawn with the Latin face.
class Label final : public Behaviour {
  public:
    Label() : Behaviour(Kind::Label) {}
    const std::string& text() const { return text_; }
    void setText(std::string t) {
        if (t != text_) {
            text_ = std::move(t);
            ++version_;
        }
    }
    int fontSize() const { return fontSize_; }
    void setFontSize(int s) {
        if (s != fontSize_) {
            fontSize_ = s;
            ++version_;
        }
    }
    FontStyle style() const { return style_; }
    void setStyle(FontStyle s) {
        if (s != style_) {
            style_ = s;
            ++version_;
        }
    }
    // The font family for this label's script ("" = by script of each run). Set by localization.
    const std::string& font() const { return font_; }
    void setFont(std::string f) {
        if (f != font_) {
            font_ = std::move(f);
            ++version_;
        }
    }
    uint32_t version() const { return version_; }

    Color color = Color::white();
    Align align = Align::Center;
    bool wrap = false;  // wrap at the node's width
    // Drawn smaller, keeping its proportions, when its text is wider than the node (a longer
    // translation in a box made for the English one).
    bool shrinkToFit = false;
    bool raycastTarget = false;

  private:
    std::string text_;
    std::string font_;
    int fontSize_ = 28;
    FontStyle style_ = FontStyle::Regular;
    uint32_t version_ = 1;
};

// A fading group: opacity for everything below it, whether its buttons work, and whether its
// pictures take pointer input.
class CanvasGroup final : public Behaviour {
  public:
    CanvasGroup() : Behaviour(Kind::CanvasGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A button: raises onClick when tapped while it and the fading groups above it are interactable.
class Button final : public Behaviour {
  public:
    Button() : Behaviour(Kind::Button) {}
    bool interactable = true;
    Event<> onClick;
    bool wantsClick() const override { return true; }
    void onPointerClick(const PointerEvent&) override;
    // Tapped through code (scripts and tests go through input instead).
    void click();
};

// Lays active children out side by side, centred on this node, `spacing` apart.
class HorizontalLayout final : public Behaviour {
  public:
    HorizontalLayout() : Behaviour(Kind::Layout) {}
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    // Rebuilds the layout at once. The engine rebuilds, before drawing, every layout whose row
    // changed since (its node's layoutVersion() moved, or the spacing); a layout whose children
    // and spacing are as they were at its last rebuild is left as it is.
    void rebuild();

  protected:
    void onEnable() override;  // changes made while it was off are laid out now

  private:
    void settled();
    float spacing_ = 0;
    bool built_ = false;
    uint32_t builtVersion_ = 0;
    float builtSpacing_ = 0;
};

// An area that takes drops of dragged objects.
class DropZone : public Behaviour {
  public:
    Event<Node*> onDropped;
    bool wantsDrop() const override { return true; }
    void onDrop(const PointerEvent& e) override { onDropped.raise(e.pointerDrag); }
};

// A generic draggable: follows the pointer; the game's cards have their own drag behaviour.
class Draggable : public Behaviour {
  public:
    Event<> began, ended;
    bool wantsDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    bool isDragging() const { return dragging_; }

  private:
    bool dragging_ = false;
    Vec3 grabOffset_;
};

}  // namespace eng
