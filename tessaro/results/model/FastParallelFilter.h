#pragma once

#include "PoolTasks.h"

#include <QList>

#include <vector>

// The elements of `list` that `keep` accepts, in their order. The list is cut into chunks of
// `chunkSize` that the work pool filters in parallel.
template <typename T, typename Pred>
QList<T> fastParallelFilter(const QList<T>& list, Pred&& keep, int chunkSize)
{
    if (list.isEmpty())
        return {};
    const qsizetype size = list.size();
    const qsizetype chunk = chunkSize > 0 ? chunkSize : size;
    const qsizetype chunks = (size + chunk - 1) / chunk;
    std::vector<QList<T>> parts(static_cast<size_t>(chunks));
    std::vector<qsizetype> starts(static_cast<size_t>(chunks));
    for (qsizetype c = 0; c < chunks; ++c)
        starts[size_t(c)] = c * chunk;
    PoolTasks::blockingMap(starts, [&](qsizetype start) {
        QList<T>& part = parts[size_t(start / chunk)];
        const qsizetype end = std::min(start + chunk, size);
        for (qsizetype i = start; i < end; ++i)
            if (keep(list.at(i)))
                part.append(list.at(i));
    });
    QList<T> result;
    qsizetype total = 0;
    for (const QList<T>& part : parts)
        total += part.size();
    result.reserve(total);
    for (const QList<T>& part : parts)
        result.append(part);
    return result;
}
