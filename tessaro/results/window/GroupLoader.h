#pragma once

#include "GroupItem.h"

#include <QList>
#include <QObject>

#include <memory>

class Nubilo;

// Builds the group rows of the whole result store on the work pool, a hundred at a time and
// one chunk after another, so the result window stays usable while thousands of groups load.
// Works on a copy of the store taken when it starts.
class GroupLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr int chunkSize = 100;

    static int chunkCount(int groups);
    // Percentage shown once `chunksDone` chunks are in.
    static int progressAfter(int chunksDone, int chunkCount);
    // The bar only helps where loading takes a while.
    static bool showsProgressBar(int chunkCount);

    explicit GroupLoader(QObject* parent = nullptr);
    ~GroupLoader() override;

    // Called on the work pool before a chunk is built, with the chunk's number; tests hold
    // the loader with it. Null removes it.
    using ChunkHook = void (*)(int chunk);
    static void setChunkHook(ChunkHook hook);

    // Starts over; returns the number of chunks.
    int start(bool isCloud, const Nubilo* cloud);
    // No further chunk starts and one still being built is dropped.
    void stop();

signals:
    // Once per chunk, in key order; the last one says 100. An empty store gives one signal
    // with no items and 100.
    // The selected figures run over every chunk delivered so far; their bytes are estimates
    // for similar groups (the first file's size per selected file).
    void chunkLoaded(QList<GroupItem> items, int selectedFiles, qlonglong selectedBytes,
                     int progress);

private:
    struct State;
    std::shared_ptr<State> state;
    void step(const std::shared_ptr<State>& run);
};
