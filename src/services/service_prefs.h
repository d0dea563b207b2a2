#pragma once
// The saved choices and the setting these services read: the sound switch ("sound", int, 1 on),
// the language ("language", string, "" until chosen) and the store listing link.
//
// The shared preference facade is being written alongside; until it is in, these go through a
// small store interface whose default keeps values in memory. Swapping in the real store is a
// change to service_prefs.cpp only.
#include <map>
#include <string>

namespace rummy {

class ServicePrefs {
public:
    class Store {
    public:
        virtual ~Store() = default;
        // A key never written reads 0 or "".
        virtual int getInt(const std::string& key) = 0;
        virtual void setInt(const std::string& key, int value) = 0;
        virtual std::string getString(const std::string& key) = 0;
        virtual void setString(const std::string& key, const std::string& value) = 0;
    };
    class MemoryStore : public Store {
    public:
        int getInt(const std::string& key) override;
        void setInt(const std::string& key, int value) override { ints_[key] = value; }
        std::string getString(const std::string& key) override;
        void setString(const std::string& key, const std::string& value) override {
            strings_[key] = value;
        }

    private:
        std::map<std::string, int> ints_;
        std::map<std::string, std::string> strings_;
    };

    static constexpr const char* kSound = "sound";
    static constexpr const char* kLanguage = "language";

    // nullptr goes back to the built-in memory store.
    static void setStore(Store* store);
    static Store& store();

    static int sound() { return store().getInt(kSound); }
    static void setSound(int v) { store().setInt(kSound, v); }
    static std::string language() { return store().getString(kLanguage); }
    static void setLanguage(const std::string& v) { store().setString(kLanguage, v); }
};

// The link to the game's store listing that shared texts end with: the environment variable
// RUMMY_PLAYSTORELINK when set and not empty, else the built-in link.
std::string playStoreLink();
constexpr const char* kDefaultPlayStoreLink =
    "https://play.google.com/store/apps/details?id=com.example.rummy";

}  // namespace rummy
