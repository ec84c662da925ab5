#include "plugin/KeyLineTrie.h"

#include <algorithm>
#include <array>

#include <QChar>

#include "gui/TextReader.h"
#include "plugin/ScopeTracker.h"

namespace {

constexpr char blank = ' ';

// Bytes as a key is compared with them: lower-cased like any character of a key, and the separator that
// follows every line read as the blank appended to a key line.
std::array<char, 256> makeKeyBytes()
{
    std::array<char, 256> bytes {};
    for (char32_t code = 0; code < bytes.size(); ++code)
        bytes[code] = static_cast<char>(QChar::toLower(code));
    bytes[static_cast<unsigned char>(gui::TextReader::separator)] = blank;
    return bytes;
}

const std::array<char, 256> keyBytes = makeKeyBytes();

} // namespace

KeyLineTrie::KeyLineTrie(const gui::TextReader& text)
{
    ScopeTracker scopes;
    const int lastLine = text.lineCount() - 1;
    for (int index = 0; index < lastLine; ++index) {
        const QByteArrayView line = text.lineBytes(index);
        if (!scopes.step(line))
            break;
        if (!isKeyLine(line))
            continue;
        const qsizetype matchedLength = line.size() + 1;
        for (qsizetype start = 0; start < std::min(keyStarts, matchedLength); ++start)
            insert(scopes.counter(), line.data() + start, matchedLength - start, index);
    }
}

int KeyLineTrie::firstMatch(int scope, QByteArrayView query) const
{
    if (scope < 0 || scope >= int(roots.size()) || roots[scope] < 0 || query.isEmpty())
        return -1;
    int parent = roots[scope];
    qsizetype matched = 0;
    for (;;) {
        const int child = findChild(parent, query[matched]);
        if (child < 0)
            return -1;
        const Node& node = nodes[child];
        const qsizetype common = std::min(node.length, query.size() - matched);
        for (qsizetype k = 1; k < common; ++k) {
            if (keyByte(node.label[k]) != query[matched + k])
                return -1;
        }
        matched += common;
        if (matched == query.size())
            return node.firstLine;
        parent = child;
    }
}

bool KeyLineTrie::isKeyLine(QByteArrayView line)
{
    return line.startsWith('-');
}

char KeyLineTrie::keyByte(char c)
{
    return keyBytes[static_cast<unsigned char>(c)];
}

int KeyLineTrie::root(int scope)
{
    if (scope >= int(roots.size()))
        roots.resize(scope + 1, -1);
    if (roots[scope] < 0)
        roots[scope] = newNode(nullptr, 0, -1);
    return roots[scope];
}

int KeyLineTrie::newNode(const char* label, qsizetype length, int firstLine)
{
    nodes.push_back(Node {label, length, firstLine});
    return int(nodes.size()) - 1;
}

int KeyLineTrie::findChild(int parent, char key) const
{
    int child = nodes[parent].firstChild;
    while (child >= 0 && keyByte(nodes[child].label[0]) != key)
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
void KeyLineTrie::insert(int scope, const char* suffix, qsizetype length, int line)
{
    int parent = root(scope);
    qsizetype matched = 0;
    while (matched < length) {
        const int child = findChild(parent, keyByte(suffix[matched]));
        if (child < 0) {
            addChild(parent, newNode(suffix + matched, length - matched, line));
            return;
        }
        const qsizetype common = std::min(nodes[child].length, length - matched);
        qsizetype same = 1;
        while (same < common && keyByte(nodes[child].label[same]) == keyByte(suffix[matched + same]))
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
