#!/usr/bin/env python3
"""The windows of the passes and timed events in the remote tables: a season
of two months, an attendance event of two weeks and an exchange and an
everyday event of a month, one after another from 2024 to the end of 2036.

The offline server plays whatever window of these tables is running, so
they are the calendar a player sees: a new season pass every two months,
a new clothes pass with it, and so on. The rows each window needs are
copied from the first window's hand-written ones, which stay the template:

- every season has a pass uid of its own (its event popup finds its dates
  by uid), so each season gets a copy of the first season's reward rows;
  after the first (uid 1) the seasons count from 102, clear of the clothes
  passes' uids, which the shop's pass goods are found by as well;
- the clothes pass alternates between two groups, since a window of the
  group the player already holds would not renew it; the second group's
  passes copy the first's (same outfits, same names);
- the attendance event alternates between the two hand-written events,
  for the same reason;
- the exchange and everyday events keep their one group, whose state the
  server makes afresh at every login.

Each pass is sold through the shop's season-pass goods, found by the pass's
uid, so every season and the second group's first clothes pass get a row
beside the hand-written ones (the same store product, since the store sells
"the season pass" and "the clothes pass", whichever is running).

The cashback and roulette tables hold one window each and the player's
progress in them has no rule for a new window, so they keep theirs.

Run from the repository root; the files change only when the rows do."""
import datetime
import json
from pathlib import Path

REMOTE = Path("content/tables/remote")
FIRST = datetime.date(2024, 1, 1)
LAST = datetime.date(2037, 1, 1)  # the calendar ends where this day begins

# The second clothes-pass group's passes: uid in the first group -> uid here.
CLOTHES_GROUP_TWO = {11: 21, 12: 22}


def stamp(day):
    """A window's edge as the tables write it: en-US, midnight UTC."""
    return f"{day.month}/{day.day}/{day.year} 12:00:00 AM"


def months_later(day, months):
    index = day.year * 12 + day.month - 1 + months
    return datetime.date(index // 12, index % 12 + 1, 1)


def season_uid(index):
    """The uid of the index-th season (from 0)."""
    return 1 if index == 0 else 101 + index


def month_windows(months):
    """[start, end) windows of `months` calendar months each."""
    windows, start = [], FIRST
    while start < LAST:
        end = months_later(start, months)
        windows.append((start, min(end, LAST)))
        start = end
    return windows


def day_windows(days):
    windows, start = [], FIRST
    while start < LAST:
        end = start + datetime.timedelta(days=days)
        windows.append((start, min(end, LAST)))
        start = end
    return windows


def block(rows):
    return ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)


def write(path, tables):
    """One row a line, as the tables were first written."""
    parts = []
    for name, value in tables.items():
        if isinstance(value, list):
            parts.append(f'  "{name}": [\n' + block(value) + "\n  ]")
        else:
            parts.append(f'  "{name}": ' + json.dumps(value, ensure_ascii=False))
    text = "{\n" + ",\n".join(parts) + "\n}\n"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def season_passes():
    path = REMOTE / "season_pass_table.json"
    table = json.loads(path.read_text())
    seasons = month_windows(2)
    uids = [season_uid(i) for i in range(len(seasons))]
    table["m_seasonPassTable"] = [{"m_uid": uid, "m_start": stamp(s), "m_end": stamp(e)}
                                  for uid, (s, e) in zip(uids, seasons)]
    shop_goods(uids)
    template = [r for r in table["m_seasonPassRewardTable"] if r["m_uid"] == 1]
    table["m_seasonPassRewardTable"] = [dict(r, m_uid=uid) for uid in uids for r in template]

    table["m_clothesPassScheduleTable"] = [{"m_groupID": 1 + i % 2, "m_start": stamp(s), "m_end": stamp(e)}
                                           for i, (s, e) in enumerate(seasons)]
    first = [p for p in table["m_clothesPassTable"] if p["m_groupID"] == 1]
    table["m_clothesPassTable"] = first + [dict(p, m_groupID=2, m_uid=CLOTHES_GROUP_TWO[p["m_uid"]]) for p in first]
    rewards = [r for r in table["m_clothesPassRewardTable"] if r["m_uid"] in CLOTHES_GROUP_TWO]
    table["m_clothesPassRewardTable"] = rewards + [dict(r, m_uid=CLOTHES_GROUP_TWO[r["m_uid"]]) for r in rewards]
    write(path, table)


SHOP = Path("content/tables/preload/shop_table.json")
SEASON_GOODS_UID = 3000  # plus the season's uid, for every season after the first


def shop_goods(uids):
    """The season-pass goods block of the shop table, rewritten in place (the
    rest of the hand-written file is left as it stands)."""
    text = SHOP.read_text()
    head = '  "SeasonPassShopGoodsTbl": [\n'
    start = text.index(head) + len(head)
    end = text.index("\n  ],", start)
    rows = json.loads("[" + text[start:end] + "]")
    season = next(r for r in rows if r["GoodsKind"] == 1 and r["SeasonPassUID"] == 1)
    clothes = [r for r in rows if r["GoodsKind"] == 2 and r["SeasonPassUID"] in CLOTHES_GROUP_TWO]
    assert not set(uids) & (set(CLOTHES_GROUP_TWO) | set(CLOTHES_GROUP_TWO.values())), "a season shares a pass uid"
    made = [dict(season, UID=SEASON_GOODS_UID + uid, SeasonPassUID=uid) for uid in uids[1:]]
    made += [dict(r, UID=r["UID"] + 1, SeasonPassUID=CLOTHES_GROUP_TWO[r["SeasonPassUID"]]) for r in clothes]
    written = [season] + clothes + made
    def line(r):
        # The two hand-written rows keep their two lines.
        first = {k: r[k] for k in ("UID", "ProductID", "GoodsKind", "Name")}
        rest = {k: v for k, v in r.items() if k not in first}
        return "    " + json.dumps(first)[:-1] + ",\n     " + json.dumps(rest)[1:]
    block = ",\n".join(line(r) for r in written)
    out = text[:start] + block + text[end:]
    if out != text:
        SHOP.write_text(out)


def attendance():
    path = REMOTE / "attendance_table.json"
    table = json.loads(path.read_text())
    table["m_eventScheduleTable"] = [{"m_uid": 1 + i % 2, "m_start": stamp(s), "m_end": stamp(e)}
                                     for i, (s, e) in enumerate(day_windows(14))]
    write(path, table)


def one_group_events(file, schedule):
    path = REMOTE / file
    table = json.loads(path.read_text())
    table[schedule] = [{"m_groupID": 1, "m_start": stamp(s), "m_end": stamp(e)} for s, e in month_windows(1)]
    write(path, table)


def main():
    season_passes()
    attendance()
    one_group_events("exchange_event_table.json", "ExchangeEventScheduleTbl")
    one_group_events("everyday_event_table.json", "EverydayEventScheduleTbl")


if __name__ == "__main__":
    main()
