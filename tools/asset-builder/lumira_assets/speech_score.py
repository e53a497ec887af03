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


NAME_WORDS = 3  # heard words a name the recogniser does not know may come out as


def reference_tokens(text, vocabulary):
    """The words of text, with None standing for each word the recogniser can't know."""
    return [w if w in vocabulary else None for w in words(text)]


def word_errors(reference, heard):
    """Substitutions, deletions and insertions that turn reference into heard (word level).

    A None in reference (a name) matches any NAME_WORDS heard words or fewer at no cost."""
    prev = list(range(len(heard) + 1))
    for x in reference:
        cur = [prev[0] + (x is not None)]
        for j, y in enumerate(heard, start=1):
            if x is None:
                cur.append(min(prev[j - k] for k in range(0, min(NAME_WORDS, j) + 1)))
            else:
                cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (x != y)))
        if x is None:
            cur[0] = prev[0]
        prev = cur
    return prev[-1]
