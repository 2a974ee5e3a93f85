#pragma once

namespace Kalder {

// The check for a newer version of the game. This build asks no server: the object only keeps
// its place in the application's life (made with the application, shut down by its Shutdown),
// so a check that does talk to a server can be dropped in here without touching the shell.
class UpdateCheck {
public:
    // Would start the question to the server; there is none, so nothing is pending.
    void Start() {}
    bool Pending() const { return false; }
    // Ends any transfer in progress; later calls do nothing.
    void Shutdown() { shutDown_ = true; }
    bool IsShutDown() const { return shutDown_; }

private:
    bool shutDown_ = false;
};

} // namespace Kalder
