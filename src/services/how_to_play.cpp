#include "services/how_to_play.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "store/user_prefs.h"

namespace rummy {

int HowToPlay::pageFor(const std::string& language) {
    if (language == "Hindi") return 1;
    if (language == "Gujarati") return 2;
    return 0;
}

void HowToPlay::showPageForLanguage() {
    for (auto& t : texts)
        if (eng::Node* n = t.get()) n->setActive(false);
    if (eng::Node* n = texts[pageFor(UserPrefs::Language)].get()) n->setActive(true);
}

namespace {
const char* const kPages[3] = {
    "Each player gets 13 cards. On your turn draw one card from the closed stock or the open "
    "pile, then discard one.\n"
    "Arrange your cards into sequences (three or more cards of one suit in a row) and sets "
    "(three or four cards of one rank).\n"
    "You need two sequences, one of them pure (without a joker). The turned-up joker's rank "
    "and the printed jokers can stand in for any card.\n"
    "Declare when every card is in a group: the others pay the points of their cards, at most "
    "80 each, times the stake.",

    "हर खिलाड़ी को 13 पत्ते मिलते हैं। अपनी बारी में बंद गड्डी या खुले ढेर से एक पत्ता उठाइए, "
    "फिर एक पत्ता फेंकिए।\n"
    "अपने पत्तों से सीक्वेंस (एक ही रंग के तीन या अधिक लगातार पत्ते) और सेट (एक ही अंक के तीन "
    "या चार पत्ते) बनाइए।\n"
    "दो सीक्वेंस ज़रूरी हैं, उनमें से एक प्योर (बिना जोकर के)। खुले जोकर के अंक के पत्ते और "
    "छपे जोकर किसी भी पत्ते की जगह ले सकते हैं।\n"
    "जब सारे पत्ते समूहों में हों तब डिक्लेयर कीजिए: बाकी खिलाड़ी अपने पत्तों के अंक (ज़्यादा से "
    "ज़्यादा 80) दांव से गुणा करके चुकाते हैं।",

    "દરેક ખેલાડીને 13 પત્તાં મળે છે. તમારા વારામાં બંધ ઢગલી અથવા ખુલ્લા ઢગલામાંથી એક પત્તું "
    "લો, પછી એક પત્તું ફેંકો.\n"
    "તમારાં પત્તાંમાંથી સિક્વન્સ (એક જ રંગનાં ત્રણ કે વધુ સળંગ પત્તાં) અને સેટ (એક જ અંકનાં "
    "ત્રણ કે ચાર પત્તાં) બનાવો.\n"
    "બે સિક્વન્સ જરૂરી છે, તેમાંથી એક પ્યોર (જોકર વગર). ખુલ્લા જોકરના અંકનાં પત્તાં અને છાપેલા "
    "જોકર કોઈ પણ પત્તાંની જગ્યા લઈ શકે છે.\n"
    "બધાં પત્તાં જૂથમાં હોય ત્યારે ડિક્લેર કરો: બાકીના ખેલાડીઓ તેમનાં પત્તાંના અંક (વધુમાં વધુ "
    "80) દાવથી ગુણીને ચૂકવે છે.",
};
const char* const kPageNames[3] = {"English", "Hindi", "Gujarati"};
}  // namespace

eng::Node* buildHowToPlay(eng::Node& parent) {
    eng::Node* page = parent.addChild("HowToPlay");
    page->setLocalPosition({eng::Engine::kWidth / 2, eng::Engine::kHeight / 2, 0});
    page->setSize({1000, 560});
    page->add<eng::Picture>()->color = eng::Color::bytes(12, 40, 28, 240);
    std::array<eng::NodeRef, 3> refs;
    for (int i = 0; i < 3; ++i) {
        eng::Node* n = page->addChild(kPageNames[i]);
        n->setSize({920, 500});
        auto* l = n->add<eng::Label>();
        l->setText(kPages[i]);
        l->setFontSize(26);
        l->align = eng::Align::Left;
        l->wrap = true;
        refs[i] = n;
    }
    page->add<HowToPlay>(refs);
    return page;
}

}  // namespace rummy
