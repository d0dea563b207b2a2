#pragma once
// The player-record service client: registers the player, looks up a player's stored records
// and updates the player's record. It only sends the requests and logs the answers; nothing in
// the game waits on them, and no screen calls them on its own.
//
// Each operation logs that it was called, starts a routine that sends one POST with a compact
// JSON body, and returns at once. Several requests may be out at once; their answers are
// handled in the order they complete. The host comes from the web settings (RUMMY_RECORDS_*);
// the port and the paths are the service's.
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

struct DatabaseHelper {
    static std::string SERVER();
    static std::string ADDPLAYER();
    static std::string GETPLAYER();
    static std::string UPDATEPLAYER();
};

// The record sent to the service, filled from the preference store when made.
struct PlayerData {
    std::string GAME = "Marvique";
    std::string NAME;
    std::string FBID;
    std::string EMAIL;

    static PlayerData fromPrefs();
    // {"GAME":"…","NAME":"…","FBID":"…","EMAIL":"…"}: compact, in that order, properly escaped.
    std::string toJson() const;
};

// {"FBID":"…"}, compact.
std::string fbIdJson(const std::string& fbId);

// The lines the client logs for the body of an answer that came back (a failed request logs
// only its error). Plain functions, so a hostile server's answers can be tried without one.
std::vector<std::string> registrationAnswer(const std::string& body);
std::vector<std::string> lookupAnswer(const std::string& body);

namespace platform {
struct HttpRequest;
struct HttpResponse;
}  // namespace platform

// Sees every request of the client with its answer, before the client acts on it (rummy-tool
// prints them; nothing in the game sets it).
struct PlayerRecordsObserver {
    static inline void (*onAnswer)(const std::string& url, const std::string& body,
                                   const platform::HttpResponse& answer) = nullptr;
};

// Each service object is reachable through its static instance, which the last one created
// takes (they hold no other state).
class AddDataHelper : public eng::Behaviour {
  public:
    static AddDataHelper* instance;
    void awake() override { instance = this; }
    void onDestroy() override;
    void AddNewPlayer();

  private:
    eng::Routine send(std::string body);
};

class GetDataHelper : public eng::Behaviour {
  public:
    static GetDataHelper* instance;
    void awake() override { instance = this; }
    void onDestroy() override;
    void GetPlayerAllData(std::string fb_id);

  private:
    eng::Routine send(std::string body);
};

class UpdateDataHelper : public eng::Behaviour {
  public:
    static UpdateDataHelper* instance;
    void awake() override { instance = this; }
    void onDestroy() override;
    void UpdatePlayer();

  private:
    eng::Routine send(std::string body);
};

}  // namespace rummy
