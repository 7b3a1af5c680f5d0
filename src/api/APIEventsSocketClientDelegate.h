#pragma once

// The observer of the events websocket client, told on the main thread.
class APIEventsSocketClientDelegate
{
public:
    virtual ~APIEventsSocketClientDelegate() = default;

    virtual void connectionOpen() {}
    virtual void connectionFail() {}
    virtual void connectionClose() {}
};
