#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Small pictures built to make a decoder take far more than their size, or to hide what they
// are from a reader that does not walk them as the decoder does. Each is a real picture the
// decoders take, most a few kilobytes long.
class HostilePictures
{
public:
    // A JPEG whose frame of width x height is passed over by a reader that takes the stuffed
    // zero after the start marker for a segment: it lands on a 1 x 1 frame hidden in an APP15
    // segment, which the decoder skips. Its scan holds the data of a 16 x 16 picture only.
    static QByteArray frameBehindStuffedZero(int width, int height, bool progressive);
    // A progressive JPEG of 64 x 48 with `scans` scans, its first scan repeated.
    static QByteArray progressiveWithScans(int scans);
    // A PNG of 16 x 16 carrying `chunks` chunks of `type` (tEXt, zTXt or iTXt) whose text is
    // `textBytes` long each (compressed, for zTXt and iTXt).
    static QByteArray pngWithText(const char* type, int chunks, int textBytes);
    // The same carrying `chunks` chunks of `type` holding `data` as it is.
    static QByteArray pngWithChunks(const char* type, int chunks, const QByteArray& data);
    // A JPEG of 64 x 48 (4:2:0) whose frame header claims width x height: a few kilobytes, with
    // the tables and scans of a real picture, that its decoder decodes at the size claimed.
    static QByteArray frameClaiming(int width, int height, bool progressive);
    // A progressive JPEG of 64 x 48 (4:4:4, 10 scans) whose frame claims width x height and
    // which holds no Huffman tables, its first scan's data as long as the DC of the picture
    // claimed takes: the walk takes it for that picture, and every decoder fails on it, once it
    // has set out the coefficients of all that picture.
    static QByteArray progressiveClaimWithoutTables(int width, int height);
    // A PNG of one bit a pixel, the whole of it black: a few kilobytes for millions of pixels.
    static QByteArray blackPng(int width, int height);
    // The number of scans in a JPEG built here.
    static int scanCount(const QByteArray& jpeg);

    // One scan of a progressive script: the frame's components it codes (their indexes), its
    // band of coefficients and the bits it sends of them.
    struct Scan
    {
        QList<int> components;
        int ss = 0;
        int se = 0;
        int ah = 0;
        int al = 0;
    };
    // What follows each scan's header of a picture made by hand.
    enum class Data {
        None, // nothing: the decoder takes zero bits for what it misses, and goes on
        Least // the bits that code every block of the scan as empty (Huffman): a flat grey
    };
    // A progressive JPEG of width x height made by hand, as no encoder writes one: components
    // with the given sampling factors, the scans of `script`, and (Huffman-coded) tables of one
    // one-bit code each, a DC difference of nothing and a run of 16384 empty blocks, so that a
    // few bits code thousands of blocks. Arithmetic-coded, it has no tables at all.
    static QByteArray handMade(int width, int height, const QList<QPair<int, int>>& sampling,
                               bool arithmetic, const QList<Scan>& script, Data data);
    // Scripts for it: every component's DC, then each component's AC coefficients in `bands`
    // bands (1 + components x bands scans); and every component's DC alone, its first scan
    // leaving `refinements` bits to as many scans after it, which send one bit a block each.
    static QList<Scan> bandedScript(int components, int bands);
    static QList<Scan> dcScript(int components, int refinements);
};
