# Shape helpers for make_tracks.py. "S120" straight (metres), "S120*" a straight
# whose length is solved so the loop closes (two per circuit), "R60:90" / "L60:90"
# a right / left turn of radius 60 m through 90 degrees, "|w10" road width from
# here on. Polygons: (x, z, corner radius[, width]) vertices, each corner
# rounded by a circular fillet; the edge into vertex 0 is the main straight.
import json, math, sys

def build(segs, start=(0.0, 0.0), heading=0.0):
    """segs: list of tokens. 'S120' straight, 'S120*' adjustable straight,
    'R60:90' right turn radius 60 through 90 deg, 'L60:90' left turn. '|w12' sets width."""
    return segs

SCALE = [1.0]
def walk(segs, adj):
    # returns list of (x, z, heading, width, kind) points every ~step, and end pos
    x, z, h = 0.0, 0.0, 0.0
    pts = []
    width = None
    for tok in segs:
        if tok.startswith('|w'):
            width = float(tok[2:]); continue
        if tok[0] == 'S':
            name = tok[1:]
            star = name.endswith('*')
            L = float(name.rstrip('*')) * SCALE[0]
            if star: L += adj.get(tok_index(segs, tok), 0.0)
            n = max(1, int(math.ceil(L / 30.0)))
            for i in range(n):
                pts.append((x + math.sin(h) * L * i / n, z + math.cos(h) * L * i / n, width))
            x += math.sin(h) * L; z += math.cos(h) * L
        else:
            sign = 1 if tok[0] == 'R' else -1
            R, ang = tok[1:].split(':'); R = float(R) * SCALE[0]; ang = math.radians(float(ang))
            arc = R * ang
            n = max(2, int(math.ceil(max(arc / 12.0, math.degrees(ang) / 20.0))))
            # centre of turn: to the right for R
            rx, rz = math.cos(h), -math.sin(h)   # right vector
            cx, cz = x + sign * rx * R, z + sign * rz * R
            for i in range(n):
                a = h + sign * ang * i / n
                # point on circle
                px = cx - sign * math.cos(a) * R
                pz = cz + sign * math.sin(a) * R
                pts.append((px, pz, width))
            h2 = h + sign * ang
            x = cx - sign * math.cos(h2) * R
            z = cz + sign * math.sin(h2) * R
            h = h2
    return pts, (x, z), h

_idx = {}
def tok_index(segs, tok):
    return tok

def close(segs):
    adjs = [t for t in segs if t.startswith('S') and t.endswith('*')]
    assert len(adjs) == 2, "need two adjustable straights"
    # numeric Jacobian
    def err(a, b):
        _, (x, z), h = walk(segs, {adjs[0]: a, adjs[1]: b})
        return x, z
    ex, ez = err(0, 0)
    e1 = err(1, 0); e2 = err(0, 1)
    j11, j21 = e1[0] - ex, e1[1] - ez
    j12, j22 = e2[0] - ex, e2[1] - ez
    det = j11 * j22 - j12 * j21
    a = (-ex * j22 + ez * j12) / det
    b = (-j11 * ez + j21 * ex) / det
    return {adjs[0]: a, adjs[1]: b}

def elevation(frac, keys):
    # keys: list of (fraction, height), cosine interpolation, closed
    keys = sorted(keys)
    if not keys: return 0.0
    ext = [(keys[-1][0] - 1, keys[-1][1])] + keys + [(keys[0][0] + 1, keys[0][1])]
    for (f0, h0), (f1, h1) in zip(ext, ext[1:]):
        if f0 <= frac <= f1:
            u = (frac - f0) / (f1 - f0) if f1 > f0 else 0
            u = (1 - math.cos(math.pi * u)) / 2
            return h0 + (h1 - h0) * u
    return keys[0][1]

def with_elevation(pts, track):
    """The closed line's points as [x, z, y(, width)], y from the track's
    elevation profile by the share of the lap; also the lap's length."""
    L = 0; cum = [0]
    for a, b in zip(pts, pts[1:] + pts[:1]):
        L += math.hypot(b[0] - a[0], b[1] - a[1]); cum.append(L)
    out = []
    for (x, z, w), c in zip(pts, cum):
        y = elevation(c / L, track.get('elev', []))
        p = [round(x, 1), round(z, 1), round(y, 1)]
        if w is not None: p.append(w)
        out.append(p)
    return out, L

def make(track):
    segs = track['segs']
    SCALE[0] = track.get('scale', 1.0)
    adj = close(segs)
    pts, end, h = walk(segs, adj)
    total_turn = math.degrees(h)
    out, L = with_elevation(pts, track)
    for k, v in adj.items():
        print(f"  {track['file']}: adjust {k} by {v:+.1f}", file=sys.stderr)
        if float(k[1:-1]) + v < 20: print("  WARNING: straight too short", file=sys.stderr)
    print(f"  {track['file']}: approx length {L:.0f} m, turn {total_turn:.1f}, points {len(out)}", file=sys.stderr)
    return out

def poly_points(poly, default_w=None):
    """Closed polygon of (x, z, radius[, width]) vertices, each corner rounded by a circular fillet."""
    n = len(poly)
    out = []
    for i in range(n):
        P = poly[i - 1]; V = poly[i]; N = poly[(i + 1) % n]
        d1 = (V[0] - P[0], V[1] - P[1]); l1 = math.hypot(*d1); d1 = (d1[0] / l1, d1[1] / l1)
        d2 = (N[0] - V[0], N[1] - V[1]); l2 = math.hypot(*d2); d2 = (d2[0] / l2, d2[1] / l2)
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        dot = max(-1, min(1, d1[0] * d2[0] + d1[1] * d2[1]))
        theta = math.acos(dot)
        R = V[2]
        t = R * math.tan(theta / 2)
        if t > 0.5 * min(l1, l2) + 1e-6:
            print(f"  WARNING: fillet at vertex {i} {V[:2]} needs {t:.0f} m, edges {l1:.0f}/{l2:.0f}", file=sys.stderr)
        w = V[3] if len(V) > 3 else default_w
        Tin = (V[0] - d1[0] * t, V[1] - d1[1] * t)
        # straight from the previous corner's exit to Tin is emitted by the previous vertex; here the arc
        sign = -1 if cross < 0 else 1   # cross<0: right turn (clockwise) in x-right z-up
        nrm = (-d1[1] * sign, d1[0] * sign)  # left normal for left turn, right normal for right turn
        C = (Tin[0] + nrm[0] * R, Tin[1] + nrm[1] * R)
        steps = max(2, int(math.ceil(max(R * theta / 12.0, math.degrees(theta) / 20.0))))
        a0 = math.atan2(Tin[1] - C[1], Tin[0] - C[0])
        for k in range(steps):
            a = a0 + sign * theta * k / steps
            out.append((C[0] + math.cos(a) * R, C[1] + math.sin(a) * R, w))
        Tout = (V[0] + d2[0] * t, V[1] + d2[1] * t)
        Nn = poly[(i + 1) % n]
        # next corner's entry point
        nn = poly[(i + 2) % n]
        e1 = d2; e2 = (nn[0] - Nn[0], nn[1] - Nn[1]); le2 = math.hypot(*e2); e2 = (e2[0] / le2, e2[1] / le2)
        th2 = math.acos(max(-1, min(1, e1[0] * e2[0] + e1[1] * e2[1])))
        t2 = Nn[2] * math.tan(th2 / 2)
        Tin2 = (Nn[0] - e1[0] * t2, Nn[1] - e1[1] * t2)
        L = math.hypot(Tin2[0] - Tout[0], Tin2[1] - Tout[1])
        m = max(1, int(math.ceil(L / 30.0)))
        if i == n - 1: mainStart = len(out)
        for k in range(m):
            out.append((Tout[0] + (Tin2[0] - Tout[0]) * k / m, Tout[1] + (Tin2[1] - Tout[1]) * k / m, w))
    return out[mainStart:] + out[:mainStart]

def make_poly(track):
    sc = track.get('scale', 1.0)
    pts = poly_points([(v[0] * sc, v[1] * sc) + tuple(v[2:]) for v in track['poly']])
    # rotate so the list starts on the straight entering vertex 0... start at the exit of the last vertex
    out, L = with_elevation(pts, track)
    print(f"  {track['file']}: approx length {L:.0f} m, points {len(out)}", file=sys.stderr)
    return out
