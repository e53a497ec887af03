"""A small bigram language model of the texts the app speaks, for the speech check.

The recogniser's general model of English mishears a synthetic voice's short sentences
often enough (one word in four) that a check on it could not tell a broken clip from a
good one. Told which words and word pairs the app's texts use, it hears what a listener
would; it can still put any of those words in any order, so a clip that says something
else, or nothing, is heard wrong. The check's control (each clip scored against another
clip's text) shows that the model does not simply recite the texts.
"""

import math
from collections import Counter

DISCOUNT = 0.5


def _sentences(texts, vocabulary, words_of):
    for t in texts:
        ws = [w for w in words_of(t) if w in vocabulary]
        if ws:
            yield ["<s>"] + ws + ["</s>"]


def arpa(texts, vocabulary, words_of):
    """An ARPA-format bigram model (absolute discounting, backing off to unigrams)."""
    uni, bi = Counter(), Counter()
    for s in _sentences(texts, vocabulary, words_of):
        uni.update(s)
        bi.update(zip(s, s[1:]))
    total = sum(uni.values())
    vocab = sorted(uni)
    # Unigrams smoothed with one extra count each, so every word stays possible.
    p_uni = {w: (uni[w] + 1) / (total + len(vocab)) for w in vocab}
    followers = Counter(a for a, _ in bi)
    lines = ["\\data\\", f"ngram 1={len(vocab)}", f"ngram 2={len(bi)}", "", "\\1-grams:"]
    for w in vocab:
        seen = [b for (a, b) in bi if a == w]
        left = DISCOUNT * followers[w] / uni[w] if uni[w] else 1.0
        mass = 1.0 - sum(p_uni[b] for b in seen)
        backoff = math.log10(left / mass) if seen and mass > 0 else 0.0
        prob = -99.0 if w == "<s>" else math.log10(p_uni[w])
        lines.append(f"{prob:.4f} {w} {backoff:.4f}")
    lines += ["", "\\2-grams:"]
    for (a, b), c in sorted(bi.items()):
        lines.append(f"{math.log10((c - DISCOUNT) / uni[a]):.4f} {a} {b}")
    lines += ["", "\\end\\", ""]
    return "\n".join(lines)
