"""How much of a sentence a speech recogniser heard, word by word."""

import re

WORD_RE = re.compile(r"[a-z]+(?:'[a-z]+)?")


def words(text):
    return WORD_RE.findall(text.lower())


def load_vocabulary(dict_path):
    """Words of a pronunciation dictionary ('word(2)' variants count as 'word')."""
    vocab = set()
    with open(dict_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            head = line.split(" ", 1)[0]
            if head:
                vocab.add(head.split("(", 1)[0].lower())
    return vocab


def reference_words(text, vocabulary=None):
    """The words a recogniser can hear: names it has no pronunciation for are left out."""
    ws = words(text)
    return [w for w in ws if vocabulary is None or w in vocabulary]


def _common_in_order(a, b):
    # Longest common subsequence: words heard in the right order, extra words ignored.
    prev = [0] * (len(b) + 1)
    for x in a:
        cur = [0]
        for j, y in enumerate(b):
            cur.append(prev[j] + 1 if x == y else max(prev[j + 1], cur[j]))
        prev = cur
    return prev[-1]


def recognised(reference, heard):
    """(matched, total) words of reference found, in order, in heard."""
    return _common_in_order(reference, heard), len(reference)
