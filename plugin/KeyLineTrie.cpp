#include "plugin/KeyLineTrie.h"

#include <algorithm>

#include "gui/files/TextReader.h"
#include "plugin/KeyMatching.h"
#include "plugin/ScopeRanges.h"

KeyLineTrie::KeyLineTrie(const gui::files::TextReader& text, const ScopeRanges& scopes)
{
    // A suffix adds a leaf and splits at most one node: reserving for that avoids copying the nodes as they
    // grow, and the pages of the reserve that are never used are never touched.
    nodes.reserve(size_t(scopes.count()) + 2 * KeyMatching::keyStarts * size_t(scopes.keyLineCount()));
    for (int scope = 0; scope < scopes.count(); ++scope) {
        const int root = newNode(nullptr, 0, -1);
        roots.push_back(root);
        for (int line = scopes.begin(scope); line < scopes.end(scope); ++line) {
            const QByteArrayView bytes = text.lineBytes(line);
            if (!KeyMatching::isKeyLine(bytes))
                continue;
            const qsizetype matchedLength = bytes.size() + 1;
            for (qsizetype start = 0; start < std::min(KeyMatching::keyStarts, matchedLength); ++start)
                insert(root, bytes.data() + start, matchedLength - start, line);
        }
    }
}

int KeyLineTrie::firstMatch(int scope, QByteArrayView matchedKey) const
{
    if (scope < 0 || scope >= int(roots.size()) || matchedKey.isEmpty())
        return -1;
    int parent = roots[scope];
    qsizetype matched = 0;
    for (;;) {
        const int child = findChild(parent, matchedKey[matched]);
        if (child < 0)
            return -1;
        const Node& node = nodes[child];
        const qsizetype common = std::min(node.length, matchedKey.size() - matched);
        for (qsizetype k = 1; k < common; ++k) {
            if (KeyMatching::keyByte(node.label[k]) != matchedKey[matched + k])
                return -1;
        }
        matched += common;
        if (matched == matchedKey.size())
            return node.firstLine;
        parent = child;
    }
}

int KeyLineTrie::newNode(const char* label, qsizetype length, int firstLine)
{
    nodes.push_back(Node {label, length, firstLine});
    return int(nodes.size()) - 1;
}

int KeyLineTrie::findChild(int parent, char key) const
{
    int child = nodes[parent].firstChild;
    while (child >= 0 && KeyMatching::keyByte(nodes[child].label[0]) != key)
        child = nodes[child].nextSibling;
    return child;
}

void KeyLineTrie::addChild(int parent, int child)
{
    nodes[child].nextSibling = nodes[parent].firstChild;
    nodes[parent].firstChild = child;
}

// Lines come in file order, so a node a suffix passes through already holds an earlier line; only new
// nodes take this one.
void KeyLineTrie::insert(int root, const char* suffix, qsizetype length, int line)
{
    int parent = root;
    qsizetype matched = 0;
    while (matched < length) {
        const int child = findChild(parent, KeyMatching::keyByte(suffix[matched]));
        if (child < 0) {
            addChild(parent, newNode(suffix + matched, length - matched, line));
            return;
        }
        const qsizetype common = std::min(nodes[child].length, length - matched);
        qsizetype same = 1;
        while (same < common
            && KeyMatching::keyByte(nodes[child].label[same]) == KeyMatching::keyByte(suffix[matched + same]))
            ++same;
        if (same < nodes[child].length)
            split(child, same);
        parent = child;
        matched += same;
    }
}

// Cuts a node's label after `at` bytes; the rest moves into a new only child, so the node keeps its place
// among its siblings.
void KeyLineTrie::split(int node, qsizetype at)
{
    const Node whole = nodes[node];
    const int rest = newNode(whole.label + at, whole.length - at, whole.firstLine);
    nodes[rest].firstChild = whole.firstChild;
    nodes[node].length = at;
    nodes[node].firstChild = rest;
}
